#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// Rides on a broken object's pieces: after a while their bodies stop (the pieces freeze
// where they lie), later the whole heap goes.
class ShardCleanup : public hw::Behaviour {
public:
    void Begin(float freezeAfter, float removeAfter);

private:
    hw::Routine Freeze(float seconds);
    hw::Routine Remove(float seconds);
};

}  // namespace ward
