/*
 * Runs the player's health, eyes, stance, controls and animation pace. Awake gathers the parts the
 * other methods work on and starts HealthRegain, which runs beside GetHit and undoes its feedback
 * one point at a time. Parts that were not found stay null and are passed over. The alive flag
 * gates hits and the animation pace, while the controller's active flag gates movement. One of the
 * InitControls methods is meant to follow Awake, since they use the settings, controller and
 * reticle found there.
 */
#include "player/Player.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "interaction/Interactions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/headset/ScreenFader.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessing.h"
#include "player/ControllerMovement.h"
#include "player/EditorMouseLook.h"
#include "player/OculusMovement.h"
#include "player/RBCharacterController.h"
#include "player/Reticle.h"
#include "player/ReticleSprite.h"
#include "player/TouchMovement.h"
#include "player/VRMovement.h"
#include "progression/Settings.h"
#include "progression/Stages.h"
#include "ui/ImageFade.h"

namespace ward {

namespace {
// Volume added for each health point lost below 3 and taken back when that point returns.
constexpr float kHeartbeatStep = 0.2f;
constexpr float kRegainWait = 10.0f;
constexpr float kCrouchHeadHeight = 0.4f;
constexpr const char* kTouchControls = "Interface/TouchControls";
constexpr const char* kVRMenu = "Interface/VRMenu";

hw::Animator* AnimatorAt(hw::Transform* t) {
    return t ? t->gameObject().GetComponent<hw::Animator>() : nullptr;
}

ImageFade* OverlayAt(hw::Transform* canvas, const char* name) {
    hw::Transform* t = canvas ? canvas->Find(name) : nullptr;
    return t ? t->gameObject().GetComponent<ImageFade>() : nullptr;
}
}  // namespace

// A negative step lowers the volume, which is how HealthRegain uses it.
void Player::RaiseHeartbeat(float step) {
    if (_Heartbeat) _Heartbeat->SetVolume(_Heartbeat->volume() + step);
}

// The order matters: the camera comes before the head, the post-processing and the damage overlays
// that hang from it, and the settings before the choice of animators. The head height and capsule
// height are recorded here as the standing pose, so neither may have been changed by a crouch yet.
void Player::Awake() {
    cam = hw::Camera::main();
    if (cam) {
        _HeadTransform = cam->transform().parent();
        if (_HeadTransform) _InitialYHeadPosition = _HeadTransform->localPosition().y;
    }
    _CC = GetComponent<hw::CharacterCapsule>();
    _RBCC = GetComponent<RBCharacterController>();
    _Interactions = GetComponentInChildren<Interactions>();
    if (cam) _postProcessor = cam->GetComponent<hw::PostProcessing>();

    hw::Transform* body = transform().Find("Body");
    hw::Transform* upperBody = body ? body->Find("UpperBody") : nullptr;

    hw::Transform* ui = transform().Find("Interface");
    _Interface = ui ? &ui->gameObject() : nullptr;
    if (_CC) _StandHeight = _CC->height;

    hw::Transform* fx = cam ? cam->transform().Find("FXCanvas") : nullptr;
    _DmgFX1 = OverlayAt(fx, "Damage1");
    _DmgFX2 = OverlayAt(fx, "Damage2");
    _DmgFX3 = OverlayAt(fx, "Damage3");

    // Emptied first, so that running this again would not list a fader twice.
    _ScreenFades.clear();
    for (hw::ScreenFader* fader : GetComponentsInChildren<hw::ScreenFader>())
        _ScreenFades.emplace_back(fader);
    _Reticle = GetComponentInChildren<Reticle>();
    if (_Reticle) _ReticleSprite = _Reticle->GetComponentInChildren<ReticleSprite>();

    _Settings = Settings::Find();

    // The body and camera motion and the on-screen controls belong to the touchscreen
    // modes only.
    if (_Settings && !_Settings->useVR) {
        playrAnimator = AnimatorAt(body);
        camAnimator = AnimatorAt(upperBody);
        hw::Transform* touch = transform().Find(kTouchControls);
        ETCgo = touch ? &touch->gameObject() : nullptr;
    }
    // Unlike the body and camera animators, the hands are looked up in every mode.
    leftHandAnimator = AnimatorAt(upperBody ? upperBody->Find("LeftArm/LeftHand") : nullptr);
    rightHandAnimator = AnimatorAt(upperBody ? upperBody->Find("RightArm/RightHand") : nullptr);

    StartRoutine(HealthRegain());
}

void Player::Update() {
    if (!alive || !isMoving) return;
    // Ties the step rate to the real speed: at 2 units per second the animations play at their
    // normal rate, at 1 unit at half of it. Without a capsule the pace is 0 and they stand still.
    const float pace = (_CC ? _CC->velocity().magnitude() : 0.0f) * 0.5f;
    for (hw::Animator* a :
         {playrAnimator.get(), camAnimator.get(), leftHandAnimator.get(), rightHandAnimator.get()})
        if (a) a->speed = pace;
}

// The camera animator is reached only when there is a body animator, as Awake sets the two
// together. In the VR modes both are null and just the hands fade.
void Player::CrossFadeAll(const char* state, float duration) {
    if (playrAnimator) {
        playrAnimator->CrossFade(state, duration);
        if (camAnimator) camAnimator->CrossFade(state, duration);
    }
    if (leftHandAnimator) leftHandAnimator->CrossFade(state, duration);
    if (rightHandAnimator) rightHandAnimator->CrossFade(state, duration);
}

void Player::StartMoving() {
    isMoving = true;
    CrossFadeAll("Motion", 0.06f);
}

void Player::StopMoving() {
    isMoving = false;
    CrossFadeAll("Idle", 0.1f);
}

// Takes a hit in three steps: adjust the strength to the difficulty, subtract it, then play either
// the death or the feedback for the health that is left. Once dead, further hits return at the
// top, so the death sequence is started once.
void Player::GetHit(int _Strength) {
    if (!alive) return;
    // Wide arithmetic: a strength from level data or a script must not overflow the health.
    std::int64_t damage = _Strength;
    // On difficulty 3 a hit of 1 costs 2. On difficulty 1 a hit of 3 costs 2, but a hit of 1 still
    // costs 1, so easing never cancels a hit. Other difficulties, or no settings, leave the
    // strength as it is.
    if (_Settings) {
        const int difficulty = _Settings->Difficulty();
        if (difficulty == 3)
            damage = damage + 1;
        else if (difficulty == 1 && _Strength > 1)
            damage = damage - 1;
    }
    HP = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{HP} - damage,
                                                   std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));

    if (HP <= 0) {
        alive = false;
        // Also halts the headset locomotion, whose Update returns early when this flag is off.
        if (_RBCC) _RBCC->active = false;
        // Must come before the death animation below, because it fades the same animator to Idle
        // and would otherwise replace CamDeath.
        StopMoving();
        if (_Voice) _Voice->PlayOneShot(DeathSound);
        if (_Heartbeat) _Heartbeat->Stop();
        for (ImageFade* fx : {_DmgFX1.get(), _DmgFX2.get(), _DmgFX3.get()})
            if (fx) fx->SetAlpha(1.0f);
        if (playrAnimator) {
            // Update had scaled this animator to the walking pace and no longer touches it once
            // alive is false, so the normal rate is restored by hand.
            playrAnimator->speed = 1.0f;
            playrAnimator->CrossFade("CamDeath", 0.2f);
        }
        CloseEyes();
        hw::GameObject* management = hw::GameObject::FindWithTag("Management");
        Stages* stages = management ? management->GetComponent<Stages>() : nullptr;
        // The death sequence runs here, on the player, so that it ends with the level.
        if (stages)
            StartRoutine(stages->Death());
        else
            hw::Log::Diag("Player: no stage director for the death sequence");
        // Leaves out the hurt sound and the per-point feedback, which are for a player who
        // survives.
        return;
    }

    // Pointers to the members, so no clip reference is counted up just to pick one of three.
    const std::shared_ptr<hw::AudioClip>* hits[] = {&HitSound1, &HitSound2, &HitSound3};
    const int r = hw::Random::Range(0, 3);
    if (_Voice) _Voice->PlayOneShot(*hits[r]);
    // Chosen by the health left, not by the damage: a hit of 1 at full health leaves 3, which
    // starts the heartbeat and shows the first overlay. Each case has its counterpart in
    // HealthRegain, one point higher, so a change to one belongs in the other too.
    switch (HP) {
        case 3:
            if (_DmgFX1) _DmgFX1->FadeIn();
            if (_Heartbeat) _Heartbeat->Play();
            break;
        case 2:
            if (_DmgFX2) _DmgFX2->FadeIn();
            RaiseHeartbeat(kHeartbeatStep);
            break;
        case 1:
            if (_DmgFX3) _DmgFX3->FadeIn();
            RaiseHeartbeat(kHeartbeatStep);
            break;
        default:
            break;
    }
}

// Gives back one point after each 10 s wait while health is 3 or less, so it does not climb past 4
// by this route. A hit does not restart a wait in progress, so the next point may come sooner than
// 10 s after it.
hw::Routine Player::HealthRegain() {
    for (;;) {
        if (HP <= 3 && alive) {
            co_await hw::Wait(kRegainWait);
            ++HP;
            // Reverses the case GetHit ran for the point below: reaching 2 undoes what falling to
            // 1 did, and reaching 4 stops the heartbeat that falling to 3 began.
            switch (HP) {
                case 2:
                    RaiseHeartbeat(-kHeartbeatStep);
                    if (_DmgFX3) _DmgFX3->FadeOut();
                    break;
                case 3:
                    RaiseHeartbeat(-kHeartbeatStep);
                    if (_DmgFX2) _DmgFX2->FadeOut();
                    break;
                case 4:
                    if (_Heartbeat) _Heartbeat->Stop();
                    if (_DmgFX1) _DmgFX1->FadeOut();
                    break;
                default:
                    break;
            }
        }
        // Needed even when there is nothing to heal: without it the loop would never give control
        // back at full health.
        co_await hw::NextFrame();
    }
}

// The shared body of the six eye methods, which differ only in time and direction. For the faders,
// FadeOut closes the eyes and FadeIn opens them.
void Player::Eyes(float fadeTime, bool close) {
    for (const hw::Ref<hw::ScreenFader>& fader : _ScreenFades) {
        if (!fader) continue;
        // Set before the fade starts, so that the fade can run with the new time.
        fader->fadeTime = fadeTime;
        if (close)
            fader->FadeOut();
        else
            fader->FadeIn();
    }
    // The reticle goes with the eyes: it is hidden on closing and made active again on opening.
    if (!_Reticle) return;
    if (close)
        _Reticle->HideReticle();
    else
        _Reticle->_active = true;
}

void Player::CloseEyes() {
    Eyes(1.0f, true);
}
void Player::CloseEyesFast() {
    Eyes(0.1f, true);
}
void Player::CloseEyesSuperFast() {
    Eyes(0.05f, true);
}
void Player::OpenEyes() {
    Eyes(1.0f, false);
}
void Player::OpenEyesFast() {
    Eyes(0.1f, false);
}
void Player::OpenEyesSuperFast() {
    Eyes(0.05f, false);
}

// Stops the controller and the walking animation in any case; the interface is switched off only
// on request.
void Player::DisableControls(bool _disableInterface) {
    if (_disableInterface && _Interface) _Interface->SetActive(false);
    if (_RBCC) _RBCC->active = false;
    StopMoving();
}

// Turns the interface on whether or not DisableControls had turned it off. It sets isMoving
// directly, without the fade to Motion that StartMoving makes.
void Player::EnableControls() {
    if (_Interface && !_Interface->activeSelf()) _Interface->SetActive(true);
    if (_RBCC) _RBCC->active = true;
    isMoving = true;
}

// Restores the heights Awake recorded. The head's local x and z are set to 0 here and in Crouch,
// so a sideways offset does not survive a change of stance.
void Player::Stand() {
    if (_HeadTransform) _HeadTransform->SetLocalPosition({0, _InitialYHeadPosition, 0});
    if (_CC) _CC->height = _StandHeight;
}

void Player::Crouch() {
    if (_HeadTransform) _HeadTransform->SetLocalPosition({0, kCrouchHeadHeight, 0});
    if (_CC) _CC->height = _CrouchHeight;
}

// Flips the stance and its flag together. Stand and Crouch called on their own leave _IsStanding
// alone, and the next switch goes by the flag.
void Player::SwitchStanding() {
    if (_IsStanding) {
        Crouch();
        _IsStanding = false;
    } else {
        Stand();
        _IsStanding = true;
    }
}

void Player::SetNewPosition(hw::Vector3 _NextPosition, bool _ModifyYPosition) {
    // With the flag off, the caller's y is ignored and the present height is kept.
    if (!_ModifyYPosition) _NextPosition.y = transform().position().y;
    transform().SetPosition(_NextPosition);
}

void Player::CrouchTeleport(hw::Vector3 _StandPosition, hw::Vector3 _CrouchPosition,
                            bool _ModifyYForStand, bool _ModifyYForCrouch) {
    StartRoutine(CrouchTeleportRoutine(_StandPosition, _CrouchPosition, _ModifyYForStand,
                                       _ModifyYForCrouch));
}

// Moves the player while the eyes are shut. Both waits of 1 s match the fade time of CloseEyes and
// OpenEyes, so the jump falls at the end of the first fade and control returns at the end of the
// second. The parameters are taken by value because the routine outlives the call that started it.
hw::Routine Player::CrouchTeleportRoutine(hw::Vector3 _StandPosition, hw::Vector3 _CrouchPosition,
                                          bool _ModifyYForStand, bool _ModifyYForCrouch) {
    if (_RBCC) _RBCC->active = false;
    StopMoving();
    CloseEyes();
    co_await hw::Wait(1.0);
    // The stance changes first, and the new one picks the destination: a standing player ends up
    // crouched at _CrouchPosition, a crouched one standing at _StandPosition.
    SwitchStanding();
    if (_IsStanding)
        SetNewPosition(_StandPosition, _ModifyYForStand);
    else
        SetNewPosition(_CrouchPosition, _ModifyYForCrouch);
    OpenEyes();
    co_await hw::Wait(1.0);
    EnableControls();
}

// Does something only in the touchscreen modes, since Awake leaves ETCgo null in VR.
void Player::WakeEnd() {
    if (ETCgo) ETCgo->SetActive(true);
}

void Player::EnablePostProcessing() {
    if (_postProcessor) _postProcessor->SetEnabled(true);
}

void Player::DisablePostProcessing() {
    if (_postProcessor) _postProcessor->SetEnabled(false);
}

// The path is looked up below the player's own transform; one that is not found is ignored.
void Player::ShowInterface(const char* path) {
    if (hw::Transform* t = transform().Find(path)) t->gameObject().SetActive(true);
}

// Common start of each InitControls method: tells Interactions the input mode and enables the
// matching locomotion component. The mode is set even if that component is missing; this is logged
// and null is returned, so callers check the result before configuring it.
template <class Locomotion>
Locomotion* Player::EnableLocomotion(int inputMode) {
    if (_Interactions) _Interactions->InputMode = inputMode;
    Locomotion* locomotion = GetComponent<Locomotion>();
    if (locomotion)
        locomotion->SetEnabled(true);
    else
        hw::Log::Diag(std::string("Player: no ") + hw::DemangledName(typeid(Locomotion)) +
                      " on the rig");
    return locomotion;
}

void Player::InitControlsDeveloper() {
    EnableLocomotion<ControllerMovement>(0);
    // Adds a component on each call, so this is to run once.
    if (_HeadTransform) _HeadTransform->gameObject().AddComponent<EditorMouseLook>();
}

void Player::InitControlsTouchscreen() {
    EnableLocomotion<TouchMovement>(1);
    ShowInterface(kTouchControls);
}

void Player::InitControlsVR() {
    // The reticle speed below is divided in place, so a second call would slow it by 3.5 again, to
    // about a twelfth of the start value.
    if (VRMovement* vr = EnableLocomotion<VRMovement>(2)) vr->UseTouchButton = false;
    // Gaze-only play: every reticle transition runs 3.5 times slower.
    if (_ReticleSprite) _ReticleSprite->speed /= 3.5f;
    ShowInterface(kVRMenu);
}

void Player::InitControlsVRTouch() {
    if (VRMovement* vr = EnableLocomotion<VRMovement>(3)) vr->UseTouchButton = false;
    ShowInterface(kVRMenu);
}

void Player::InitControlsVRGamepad() {
    ControllerMovement* pad = EnableLocomotion<ControllerMovement>(4);
    if (_RBCC) _RBCC->_dampXMovement = true;
    if (pad && _Settings) {
        const Settings& s = *_Settings;
        // The vertical axis name decides for both directions: if it is set, the two axes and their
        // inversion flags are copied, otherwise the four direction buttons. The set not chosen
        // keeps the values it had, and the fire buttons are copied either way.
        pad->useAxis = !s.yAxis.empty();
        if (pad->useAxis) {
            pad->xAxis = s.xAxis;
            pad->xAxisInv = s.xAxisInv;
            pad->yAxis = s.yAxis;
            pad->yAxisInv = s.yAxisInv;
        } else {
            pad->btnUp = s.btnUp;
            pad->btnLeft = s.btnLeft;
            pad->btnDown = s.btnDown;
            pad->btnRight = s.btnRight;
        }
        pad->btnFire1 = s.btnFire1;
        pad->btnFire2 = s.btnFire2;
    }
    ShowInterface(kVRMenu);
}

void Player::InitControlsOculusVR() {
    EnableLocomotion<OculusMovement>(5);
    // Sideways damping is switched on here and for the gamepad; the other modes leave it as it is.
    if (_RBCC) _RBCC->_dampXMovement = true;
    ShowInterface(kVRMenu);
}

// The strings are separate from the C++ names, so renaming a member leaves its registered name as
// it was. Parts that Awake finds by itself are not listed.
HW_REGISTER_COMPONENT(Player) {
    t.Field("HP", &Player::HP);
    t.Field("DeathSound", &Player::DeathSound);
    t.Field("HitSound1", &Player::HitSound1);
    t.Field("HitSound2", &Player::HitSound2);
    t.Field("HitSound3", &Player::HitSound3);
    t.Field("_Voice", &Player::_Voice);
    t.Field("_Heartbeat", &Player::_Heartbeat);
    t.Field("isMoving", &Player::isMoving);
    t.Field("_CrouchHeight", &Player::_CrouchHeight);
    t.Operation("GetHit", &Player::GetHit);
    t.Operation("CloseEyes", &Player::CloseEyes);
    t.Operation("CloseEyesFast", &Player::CloseEyesFast);
    t.Operation("CloseEyesSuperFast", &Player::CloseEyesSuperFast);
    t.Operation("OpenEyes", &Player::OpenEyes);
    t.Operation("OpenEyesFast", &Player::OpenEyesFast);
    t.Operation("OpenEyesSuperFast", &Player::OpenEyesSuperFast);
    t.Operation("DisableControls", &Player::DisableControls);
    t.Operation("EnableControls", &Player::EnableControls);
    t.Operation("SwitchStanding", &Player::SwitchStanding);
    t.Operation("Stand", &Player::Stand);
    t.Operation("Crouch", &Player::Crouch);
    t.Operation("StartMoving", &Player::StartMoving);
    t.Operation("StopMoving", &Player::StopMoving);
    t.Operation("WakeEnd", &Player::WakeEnd);
    t.Operation("EnablePostProcessing", &Player::EnablePostProcessing);
    t.Operation("DisablePostProcessing", &Player::DisablePostProcessing);
    t.Operation("InitControlsDeveloper", &Player::InitControlsDeveloper);
    t.Operation("InitControlsTouchscreen", &Player::InitControlsTouchscreen);
    t.Operation("InitControlsVR", &Player::InitControlsVR);
    t.Operation("InitControlsVRTouch", &Player::InitControlsVRTouch);
    t.Operation("InitControlsVRGamepad", &Player::InitControlsVRGamepad);
    t.Operation("InitControlsOculusVR", &Player::InitControlsOculusVR);
    t.Operation("SetNewPosition", &Player::SetNewPosition);
    t.Operation("CrouchTeleport", &Player::CrouchTeleport);
}

}  // namespace ward
