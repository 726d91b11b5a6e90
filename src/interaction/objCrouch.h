#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace ward {

// A crouch spot: the places handed to the player's crouch teleport.
class objCrouch : public hw::Behaviour {
public:
    hw::Ref<hw::Transform> CrouchPosition;
    hw::Ref<hw::Transform> StandPosition;
    bool modifyYPositionForCrouch = false;
    bool modifyYPositionForStand = false;
};

}  // namespace ward
