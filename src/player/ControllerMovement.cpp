/*
 * Turns axis or button state into a move vector for the character controller on the same object.
 * Update gates the input, ReadInput fills the two axis fields and picks run or walk speed, and the
 * vector is handed on in the same frame.
 */
#include "player/ControllerMovement.h"

#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "player/Player.h"
#include "player/RBCharacterController.h"

namespace ward {

void ControllerMovement::Start() {
    _RBCC = GetComponent<RBCharacterController>();
    _Player = GetComponent<Player>();
}

// Uses _RBCC without a check, so the caller must have tested it.
void ControllerMovement::ReadInput() {
    if (useAxis) {
        horizontalAxis = xAxis.empty() ? 0.0f : hw::Input::GetAxisRaw(xAxis);
        verticalAxis = yAxis.empty() ? 0.0f : hw::Input::GetAxisRaw(yAxis);
        if (xAxisInv) horizontalAxis = -horizontalAxis;
        if (yAxisInv) verticalAxis = -verticalAxis;
    } else {
        // Opposite buttons cancel: up and down together give 1 - 1 = 0.
        if (hw::Input::GetKey(btnUp)) verticalAxis += 1;
        if (hw::Input::GetKey(btnDown)) verticalAxis -= 1;
        if (hw::Input::GetKey(btnLeft)) horizontalAxis -= 1;
        if (hw::Input::GetKey(btnRight)) horizontalAxis += 1;
    }
    if (hw::Input::GetKey(btnFire2))
        _RBCC->RunSpeed();
    else
        _RBCC->WalkSpeed();
}

void ControllerMovement::Update() {
    if (_RBCC && _RBCC->_isGrounded && active) {
        ReadInput();
        moveDirection = {horizontalAxis, verticalAxis, moveDirection.z};
    } else {
        // In the air or inactive, Move still gets a call, with a zero vector.
        moveDirection = hw::Vector3::zero();
    }
    if (_RBCC && _RBCC->enabled()) _RBCC->Move(moveDirection);
    // The button branch adds to these fields, so without the reset a held button would build up
    // from frame to frame.
    horizontalAxis = verticalAxis = 0;
}

HW_REGISTER_COMPONENT(ControllerMovement) {
    ControllerMapping::Describe(t);
    t.Field("useAxis", &ControllerMovement::useAxis);
    t.Field("active", &ControllerMovement::active);
}

}  // namespace ward
