/*
 * Moves the hand between a raised and a hidden local position and keeps its animation, renderer
 * and gun in step. ShowHand sets the raised target at once, while HideHand starts a routine that
 * waits, lowers the target and settles the final pose on arrival. FixedUpdate hands the current
 * target and speed to HandStates::Follow, so the other methods steer the motion through those two
 * fields. The armed flag decides whether the lowered hand holds the gun or is no longer drawn.
 */
#include "player/RightHand.h"

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "player/Arm.h"
#include "player/Gun.h"
#include "player/HandStates.h"

namespace ward {

namespace {
// Added to the raised position in local space: 0.15 down and 0.1 back along z.
const hw::Vector3 kHiddenOffset{0, -0.15f, -0.1f};
constexpr double kGunLowerWait = 0.5;
}  // namespace

void RightHand::Start() {
    _Animator = GetComponentInChildren<hw::Animator>();
    _Renderer = GetComponentInChildren<hw::Renderer>();
    HandStates::Show(_Renderer.get(), false);
    _OriginalPosition = transform().localPosition();
    _HiddenPosition = _OriginalPosition + kHiddenOffset;
    _TargetPosition = _HiddenPosition;
    // Placed there directly, so the hand does not visibly sink from its raised position at the
    // start.
    transform().SetLocalPosition(_HiddenPosition);
    _RightArm = GetComponentInParent<Arm>();
    // Both speeds must be known before HideHand runs below, as its routine switches to the slow
    // one: by default 9 / 1.7, about 5.3.
    origspeed = speed;
    slowspeed = speed / 1.7f;
    if (_Gun) {
        if (armed)
            _Gun->Activate();
        else
            _Gun->Deactivate();
    }
    HideHand();
}

void RightHand::FixedUpdate() {
    HandStates::Follow(transform(), _TargetPosition, speed);
}

void RightHand::Animation_Push() {
    HandStates::CrossFade(_Animator.get(), HandState::Push, Hand::Right);
}
void RightHand::Animation_Grab() {
    HandStates::CrossFade(_Animator.get(), HandState::Grab, Hand::Right);
}
void RightHand::Animation_Look() {
    HandStates::CrossFade(_Animator.get(), HandState::Look, Hand::Right);
}
void RightHand::Animation_Show() {
    HandStates::CrossFade(_Animator.get(), HandState::Show, Hand::Right);
}
void RightHand::Animation_Press() {
    HandStates::CrossFade(_Animator.get(), HandState::Press, Hand::Right);
}
void RightHand::Animation_Hold() {
    HandStates::CrossFade(_Animator.get(), HandState::Hold, Hand::Right);
}
void RightHand::Animation_Idle() {
    HandStates::CrossFade(_Animator.get(), HandState::Idle, Hand::Right);
}
void RightHand::Animation_Reload() {
    HandStates::CrossFade(_Animator.get(), HandState::Reload, Hand::Right);
}
void RightHand::Animation_Shoot() {
    HandStates::Shoot(_Animator.get());
}

void RightHand::ShowHand() {
    speed = origspeed;
    HandStates::Show(_Renderer.get(), true);
    _TargetPosition = _OriginalPosition;
    if (_RightArm) _RightArm->UnlockArm();
    // A hide still under way would later send the hand down again and lock the arm.
    if (!HideHandRoutine.empty()) StopRoutine(HideHandRoutine);
}

void RightHand::HideHand() {
    // Starts the waits afresh, so repeated calls postpone the lowering.
    if (!HideHandRoutine.empty()) StopRoutine(HideHandRoutine);
    HideHandRoutine = StartRoutine(HideHandCoroutine());
}

hw::Routine RightHand::HideHandCoroutine() {
    // The target is unchanged until the waits are over, so only the pace of any movement still
    // under way changes here.
    speed = slowspeed;
    // A raised gun is held a little longer before the hand sinks.
    if (_Gun && _Gun->_Active) co_await hw::Wait(kGunLowerWait);
    co_await hw::Wait(HandStates::kHideWait);
    _TargetPosition = _HiddenPosition;
    if (_RightArm) _RightArm->LockArm();
    while (!HandStates::Arrived(transform(), _TargetPosition)) co_await hw::NextFrame();
    // Read after the hand has arrived, so arming or disarming during the descent still decides the
    // outcome.
    if (armed) {
        Animation_Hold();
        if (_Gun) _Gun->Activate();
    } else {
        HandStates::Show(_Renderer.get(), false);
        Animation_Idle();
    }
    co_await hw::NextFrame();
}

// Readies the gun and the pose only; raising the hand is left to ShowHand.
void RightHand::AimEnemy() {
    if (!armed) return;
    if (_Gun) _Gun->Activate();
    Animation_Hold();
}

bool RightHand::Shoot(Enemy* _Enemy) {
    // Tested left to right: an unarmed hand never asks the gun to fire, and a refused shot plays
    // no recoil.
    if (!_Gun || !armed || !_Gun->Shoot(_Enemy)) return false;
    Animation_Shoot();
    return true;
}

void RightHand::AddAmmo(int _Amount) {
    if (_Gun) _Gun->AddAmmo(_Amount);
}

// Makes the hand visible where it is: the target position is not changed, so a lowered hand stays
// lowered.
void RightHand::Armed() {
    armed = true;
    Animation_Hold();
    if (_Gun) _Gun->Activate();
    if (_Animator) _Animator->Play(HandStates::Name(HandState::Hold));
    HandStates::Show(_Renderer.get(), true);
}

HW_REGISTER_COMPONENT(RightHand) {
    t.Field("_Gun", &RightHand::_Gun);
    t.Field("speed", &RightHand::speed);
    t.Field("armed", &RightHand::armed);
    t.Operation("Animation_Push", &RightHand::Animation_Push);
    t.Operation("Animation_Grab", &RightHand::Animation_Grab);
    t.Operation("Animation_Look", &RightHand::Animation_Look);
    t.Operation("Animation_Show", &RightHand::Animation_Show);
    t.Operation("Animation_Press", &RightHand::Animation_Press);
    t.Operation("Animation_Hold", &RightHand::Animation_Hold);
    t.Operation("Animation_Idle", &RightHand::Animation_Idle);
    t.Operation("Animation_Reload", &RightHand::Animation_Reload);
    t.Operation("Animation_Shoot", &RightHand::Animation_Shoot);
    t.Operation("ShowHand", &RightHand::ShowHand);
    t.Operation("HideHand", &RightHand::HideHand);
    t.Operation("AimEnemy", &RightHand::AimEnemy);
    t.Operation("AddAmmo", &RightHand::AddAmmo);
    t.Operation("Armed", &RightHand::Armed);
    t.Operation("NotArmed", &RightHand::NotArmed);
}

}  // namespace ward
