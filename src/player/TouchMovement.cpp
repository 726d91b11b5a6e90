/*
 * Passes the joystick's deflection on to the character controller, and sends zero instead while
 * the player is off the ground or this component's active flag is off.
 */
#include "player/TouchMovement.h"

#include "platform/core/TypeRegistry.h"
#include "platform/joystick/VirtualJoystick.h"
#include "player/RBCharacterController.h"

namespace ward {

void TouchMovement::Start() {
    _RBCC = GetComponent<RBCharacterController>();
}

void TouchMovement::Update() {
    if (_RBCC && _RBCC->_isGrounded && active)
        moveDirection = {axis.x, axis.y, moveDirection.z};
    else
        moveDirection = hw::Vector3::zero();
    // Sent even when zero, because the controller keeps its last input and would otherwise walk
    // on.
    if (_RBCC) _RBCC->Move(moveDirection);
    axis = hw::Vector2{};
}

void TouchMovement::StartRun() {
    if (_RBCC) _RBCC->RunSpeed();
}

void TouchMovement::StopRun() {
    if (_RBCC) _RBCC->WalkSpeed();
}

HW_REGISTER_COMPONENT(TouchMovement) {
    t.Field("active", &TouchMovement::active);
    t.Field("axis", &TouchMovement::axis);
    t.Field("myJoystick", &TouchMovement::myJoystick);
    t.Operation("GrabSpeed", &TouchMovement::GrabSpeed);
    t.Operation("StartRun", &TouchMovement::StartRun);
    t.Operation("StopRun", &TouchMovement::StopRun);
}

}  // namespace ward
