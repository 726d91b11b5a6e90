#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Transform;
}

namespace ward {

// Turns an arm after the camera. Unlocked it closes 0.9 of the gap every frame; locked
// (a lowered right hand) only 0.15, and its pitch tends to the last level-or-slightly-down
// view pitch, so looking up does not lift a lowered hand. The follow ramps up over the
// first second.
class Arm : public hw::Behaviour {
public:
    float speed = 0.9f;
    float origspeed = 0;
    float lockspeed = 0;
    float lerpTime = 1;
    float currentLerpTime = 0;
    hw::Ref<hw::Transform> _Camera;
    float _LockedEulX = 0;
    bool locked = true;

    void Start() override;
    void Update() override;

    void LockArm() { locked = true; }
    void UnlockArm() { locked = false; }
};

}  // namespace ward
