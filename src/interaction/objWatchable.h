#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// An object the player can inspect up close; read by the interaction controller.
class objWatchable : public hw::Behaviour {
public:
    bool rotateOnPickup = true;
};

}  // namespace ward
