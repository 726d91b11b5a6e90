/*
 * Raises and lowers the left hand by switching a target position that FixedUpdate makes the hand
 * follow. Start records the rest position, derives the hidden one from it and begins with a hide.
 * ShowHand and HideHand share the speed, the target and one routine handle, and both stop an
 * earlier hide before going on. The pose methods only choose an animation and leave the position
 * alone.
 */
#include "player/LeftHand.h"

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "player/Arm.h"
#include "player/HandStates.h"

namespace ward {

namespace {
// In local space, 0.25 below and 0.1 behind the rest position.
const hw::Vector3 kHiddenOffset{0, -0.25f, -0.1f};
}

void LeftHand::Start() {
    _Animator = GetComponentInChildren<hw::Animator>();
    _Renderer = GetComponentInChildren<hw::Renderer>();
    _OriginalPosition = transform().localPosition();
    _HiddenPosition = _OriginalPosition + kHiddenOffset;
    _TargetPosition = _HiddenPosition;
    transform().SetLocalPosition(_HiddenPosition);
    _LefttArm = GetComponentInParent<Arm>();
    // Both speeds are taken before HideHand below, whose routine overwrites speed. A speed of 9
    // gives a slow one of 9 / 1.7, about 5.3.
    origspeed = speed;
    slowspeed = speed / 1.7f;
    HideHand();
    if (_LefttArm) _LefttArm->UnlockArm();
}

void LeftHand::FixedUpdate() {
    HandStates::Follow(transform(), _TargetPosition, speed);
}

void LeftHand::Animation_Push() {
    HandStates::CrossFade(_Animator.get(), HandState::Push, Hand::Left);
}
void LeftHand::Animation_Grab() {
    HandStates::CrossFade(_Animator.get(), HandState::Grab, Hand::Left);
}
void LeftHand::Animation_Look() {
    HandStates::CrossFade(_Animator.get(), HandState::Look, Hand::Left);
}
void LeftHand::Animation_Show() {
    HandStates::CrossFade(_Animator.get(), HandState::Show, Hand::Left);
}
void LeftHand::Animation_Press() {
    HandStates::CrossFade(_Animator.get(), HandState::Press, Hand::Left);
}
void LeftHand::Animation_Hold() {
    HandStates::CrossFade(_Animator.get(), HandState::Hold, Hand::Left);
}
void LeftHand::Animation_Idle() {
    HandStates::CrossFade(_Animator.get(), HandState::Idle, Hand::Left);
}
void LeftHand::Animation_Reload() {
    HandStates::CrossFade(_Animator.get(), HandState::Reload, Hand::Left);
}
void LeftHand::Animation_Shoot() {
    HandStates::Shoot(_Animator.get());
}

void LeftHand::ShowHand() {
    speed = origspeed;
    HandStates::Show(_Renderer.get(), true);
    _TargetPosition = _OriginalPosition;
    // Once a hide has run the handle stays set, so every later rise is the slow one.
    if (!HideHandRoutine.empty()) {
        // A hide left running would lower the target again, or, since its loop tests the shared
        // _TargetPosition, switch the renderer off as soon as the hand had risen.
        StopRoutine(HideHandRoutine);
        speed = slowspeed;
    }
}

void LeftHand::HideHand() {
    // A repeated hide begins its wait anew instead of running beside the first.
    if (!HideHandRoutine.empty()) StopRoutine(HideHandRoutine);
    HideHandRoutine = StartRoutine(HideHandCoroutine());
}

hw::Routine LeftHand::HideHandCoroutine() {
    speed = slowspeed;
    // The target stays up during this wait, so a ShowHand within 0.4 s keeps the hand from sinking
    // at all.
    co_await hw::Wait(HandStates::kHideWait);
    _TargetPosition = _HiddenPosition;
    while (!HandStates::Arrived(transform(), _TargetPosition)) co_await hw::NextFrame();
    // Switched off only on arrival, so the hand is seen sinking; the return to idle then happens
    // out of sight.
    HandStates::Show(_Renderer.get(), false);
    Animation_Idle();
    co_await hw::NextFrame();
}

// Only speed is a registered field, as the other two speeds are derived from it in Start. A later
// change to it lasts until the next show or hide.
HW_REGISTER_COMPONENT(LeftHand) {
    t.Field("speed", &LeftHand::speed);
    t.Operation("Animation_Push", &LeftHand::Animation_Push);
    t.Operation("Animation_Grab", &LeftHand::Animation_Grab);
    t.Operation("Animation_Look", &LeftHand::Animation_Look);
    t.Operation("Animation_Show", &LeftHand::Animation_Show);
    t.Operation("Animation_Press", &LeftHand::Animation_Press);
    t.Operation("Animation_Hold", &LeftHand::Animation_Hold);
    t.Operation("Animation_Idle", &LeftHand::Animation_Idle);
    t.Operation("Animation_Reload", &LeftHand::Animation_Reload);
    t.Operation("Animation_Shoot", &LeftHand::Animation_Shoot);
    t.Operation("ShowHand", &LeftHand::ShowHand);
    t.Operation("HideHand", &LeftHand::HideHand);
}

}  // namespace ward
