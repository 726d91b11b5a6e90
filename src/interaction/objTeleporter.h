#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace ward {

// A teleport spot: where the player is set when it is used.
class objTeleporter : public hw::Behaviour {
public:
    hw::Vector3 targetPosition;
    bool modifyYPosition = false;  // the height comes from targetPosition too
};

}  // namespace ward
