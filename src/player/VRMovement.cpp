/*
 * Turns head pitch into a forward input and a speed cap on the character controller. Two states
 * run side by side: moveForward says whether to walk, and _Walkmode remembers the last band, so
 * that a fade starts only on a change of band.
 */
#include "player/VRMovement.h"

#include "interaction/Interactions.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "player/RBCharacterController.h"

namespace ward {

namespace {
// The view's pitch, 0..360, positive looking down.
float ViewPitch() {
    // Without a camera the pitch counts as 0, which lies outside both bands. Looking 10° up reads
    // as 350 and stops a gaze walk just as looking too far down does.
    hw::Camera* cam = hw::Camera::main();
    return cam ? cam->transform().eulerAngles().x : 0.0f;
}
}  // namespace

void VRMovement::Start() {
    _RBCC = GetComponent<RBCharacterController>();
    if (_RBCC) _RBCC->SetSpeed(0);
    _Walkmode = true;
    _Interactions = GetComponentInChildren<Interactions>();
}

void VRMovement::Move(bool forward) {
    if (_RBCC) _RBCC->Move(forward ? hw::Vector3{0, 1, 0} : hw::Vector3::zero());
}

void VRMovement::Update() {
    if (!allowMovement) {
        // moveForward and the cap are left alone, so a walk under way resumes once movement is
        // allowed again.
        Move(false);
        return;
    }
    const float pitch = ViewPitch();
    if (!UseTouchButton) {
        if (!moveForward && pitch >= MaxWalkAngle && pitch <= MinRunAngle)
            moveForward = true;
        else if (moveForward && (pitch <= MaxWalkAngle || pitch >= MinRunAngle))
            SetMove(false);
    }
    // The band is followed even with UseTouchButton set: the button starts the walk, but the pitch
    // still picks the cap. Tilting from 20 to 40 fades to running, and going back to 20 fades to
    // walking.
    if (_Walkmode) {
        if (pitch >= MinWalkAngle && pitch <= MinRunAngle) {
            _Walkmode = false;
            if (_RBCC) _RBCC->FadeToSpeed(false, kFadeTime);
            hw::Log::Info("RunMode");
        }
    } else if (pitch >= MaxWalkAngle && pitch <= MinWalkAngle) {
        _Walkmode = true;
        if (_RBCC) _RBCC->FadeToSpeed(true, kFadeTime);
        hw::Log::Info("WalkMode");
    }
    Move(moveForward);
}

void VRMovement::SetMove(bool newState) {
    moveForward = newState;
    // SetSpeed also stops a fade in progress, which would otherwise raise the cap again after the
    // stop.
    if (!newState && _RBCC) _RBCC->SetSpeed(0);
}

void VRMovement::Action() {
    if (moveForward)
        SetMove(false);
    else
        moveForward = true;
}

HW_REGISTER_COMPONENT(VRMovement) {
    t.Field("allowMovement", &VRMovement::allowMovement);
    t.Field("moveForward", &VRMovement::moveForward);
    t.Field("UseTouchButton", &VRMovement::UseTouchButton);
    t.Field("_Walkmode", &VRMovement::_Walkmode);
    t.Operation("SetMove", &VRMovement::SetMove);
    t.Operation("AllowMovement", &VRMovement::AllowMovement);
    t.Operation("Action", &VRMovement::Action);
}

}  // namespace ward
