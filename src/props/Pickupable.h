#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// Marks an object that can be picked up; a breakable switches it off when it breaks.
class Pickupable : public hw::Behaviour {
public:
    void Start() override;
};

}  // namespace ward
