/*
 * Walks and turns the player from a headset touchpad. Update polls the pad, lets ReadPad set the
 * direction and the walking state, and then hands moveDirection to the character controller.
 * Stopping is spread over two delayed routines, one for the direction and one for the speed, which
 * a new walk cancels. A turn runs as a routine of its own and holds back ReadPad through wait,
 * while Move goes on with the last direction.
 */
#include "player/OculusMovement.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/render/Camera.h"
#include "player/Player.h"
#include "player/RBCharacterController.h"

namespace ward {

namespace {
// Equals the 0.05 s fade of Player's super-fast eyes, so the snap comes when the closing fade is
// due to end.
constexpr double kBlink = 0.05;
}

void OculusMovement::Start() {
    _RBCC = GetComponent<RBCharacterController>();
    _Player = GetComponent<Player>();
    _isMoving = false;
    if (_RBCC) _RBCC->SetSpeed(0);
    moveDirection = hw::Vector3::zero();
}

void OculusMovement::Update() {
    hw::HeadsetInput& pad = world().Module<hw::HeadsetInput>();
    // Comes before the early return, so the pad state is kept current while the controller is
    // inactive.
    pad.Refresh();
    if (!_RBCC || !_RBCC->active) return;
    if (active && !wait) ReadPad();
    if (_RBCC->enabled()) _RBCC->Move(moveDirection);
}

void OculusMovement::ReadPad() {
    const hw::HeadsetInput& pad = world().Module<hw::HeadsetInput>();
    const bool touched = pad.touchpadTouched();
    const bool pressed = pad.Get(hw::HeadsetButton::PrimaryTouchpad);
    const bool clicked = pad.GetDown(hw::HeadsetButton::PrimaryTouchpad);
    const hw::Vector2 at = pad.touchpadPosition();
    // A click also ends a walk. While the pad stays pressed the next branch keeps the player
    // still, and walking resumes once the press is released with the finger still resting.
    if (clicked) {
        if (at.x < -kEdge)
            TurnLeft();
        else if (at.x > kEdge)
            TurnRight();
        else if (at.y > 0)
            _isRunning = !_isRunning;
        else if (at.y < 0)
            TurnBackwards();
        if (_isMoving) {
            _isMoving = false;
            StopMoving();
        }
    } else if (pressed || !touched) {
        if (_isMoving) {
            _isMoving = false;
            StopMoving();
        }
    } else {
        if (!_isMoving) {
            _isMoving = true;
            // A stop from the last 0.25 s may still be pending and would set the speed to zero in
            // the middle of the new walk.
            StopRoutine(StopMovingRoutine);
            _RBCC->FadeToSpeed(!_isRunning, kFadeTime);
            StopRoutine(WaitStopDirRoutine);
        }
        moveDirection = {0, 1, moveDirection.z};
    }
}

// The direction is cleared after 0.03 s and the speed after 0.25 s. Both routines are restarted,
// so the delays count from the latest stop.
void OculusMovement::StopMoving() {
    StopRoutine(StopMovingRoutine);
    StopMovingRoutine = StartRoutine(WaitStopMoving());
    StopRoutine(WaitStopDirRoutine);
    WaitStopDirRoutine = StartRoutine(WaitStopDir());
}

hw::Routine OculusMovement::WaitStopMoving() {
    co_await hw::Wait(0.25);
    if (_RBCC) _RBCC->SetSpeed(0);
    co_await hw::NextFrame();
}

hw::Routine OculusMovement::WaitStopDir() {
    co_await hw::Wait(0.03);
    moveDirection = hw::Vector3::zero();
    co_await hw::NextFrame();
}

void OculusMovement::TurnLeft() {
    StartRoutine(Turn(-45));
}

void OculusMovement::TurnRight() {
    StartRoutine(Turn(45));
}

void OculusMovement::TurnBackwards() {
    StartRoutine(Turn(180));
}

hw::Routine OculusMovement::Turn(float degrees) {
    wait = true;
    if (_Player) _Player->CloseEyesSuperFast();
    co_await hw::Wait(kBlink);
    hw::Camera* cam = hw::Camera::main();
    // The camera's parent is turned, not the camera, and only about y: from 30, a left turn gives
    // -15.
    if (hw::Transform* head = cam ? cam->transform().parent() : nullptr) {
        hw::Vector3 e = head->localEulerAngles();
        e.y += degrees;
        head->SetLocalEulerAngles(e);
    }
    if (_Player) _Player->OpenEyesSuperFast();
    co_await hw::Wait(kBlink);
    wait = false;
    co_await hw::NextFrame();
}

HW_REGISTER_COMPONENT(OculusMovement) {
    t.Field("active", &OculusMovement::active);
    t.Field("_isRunning", &OculusMovement::_isRunning);
    t.Field("_isMoving", &OculusMovement::_isMoving);
    t.Field("wait", &OculusMovement::wait);
    t.Operation("TurnLeft", &OculusMovement::TurnLeft);
    t.Operation("TurnRight", &OculusMovement::TurnRight);
    t.Operation("TurnBackwards", &OculusMovement::TurnBackwards);
    t.Operation("StopMoving", &OculusMovement::StopMoving);
}

}  // namespace ward
