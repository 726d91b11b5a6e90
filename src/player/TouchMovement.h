#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hw {
class VirtualJoystick;
}

namespace ward {

class RBCharacterController;

// Touchscreen locomotion: the on-screen joystick's deflection walks, the run button runs.
// The deflection lasts one frame unless the joystick sends it again, so a released stick
// stops the player on the next frame.
class TouchMovement : public hw::Behaviour {
public:
    bool active = true;
    hw::Vector2 axis;  // the joystick's latest deflection
    hw::Vector3 moveDirection;
    hw::Ref<hw::VirtualJoystick> myJoystick;
    hw::Ref<RBCharacterController> _RBCC;

    void Start() override;
    void Update() override;

    void GrabSpeed(hw::Vector2 newAxis) { axis = newAxis; }
    void StartRun();
    void StopRun();
};

}  // namespace ward
