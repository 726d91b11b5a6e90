/*
 * Declares the player component and the state its methods share. The clips, _Voice and _Heartbeat
 * are registered fields, while the references to the controller, head, animators, overlays and
 * faders are looked up in Awake. Any of them can be null, and the methods test them before use.
 * Work that spans several frames is done by private routines started from Awake and
 * CrouchTeleport.
 */
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class CharacterCapsule;
class GameObject;
class PostProcessing;
class ScreenFader;
class Transform;
}  // namespace hw

namespace ward {

class ImageFade;
class Interactions;
class RBCharacterController;
class Reticle;
class ReticleSprite;
class Settings;

// The player on the rig's root (tagged "Playr"): health and death, the damage feedback,
// the eyes, the stance, moving behind closed eyes, the controls of each input mode and the
// pace of the walking animations. Everyone else reaches the player through it.
class Player : public hw::Behaviour {
public:
    int HP = 4;  // 4 is full health
    hw::Ref<RBCharacterController> _RBCC;
    hw::Ref<hw::CharacterCapsule> _CC;
    // Cleared by the hit that brings HP to 0 or below; no method of the class sets it again.
    bool alive = true;
    hw::Ref<hw::GameObject> _Interface;
    std::shared_ptr<hw::AudioClip> DeathSound;
    std::shared_ptr<hw::AudioClip> HitSound1;
    std::shared_ptr<hw::AudioClip> HitSound2;
    std::shared_ptr<hw::AudioClip> HitSound3;
    hw::Ref<hw::AudioSource> _Voice;
    hw::Ref<hw::AudioSource> _Heartbeat;
    // This and camAnimator stay null in the VR modes, or when no settings are found.
    hw::Ref<hw::Animator> playrAnimator;
    hw::Ref<hw::Animator> camAnimator;
    hw::Ref<hw::Animator> leftHandAnimator;
    hw::Ref<hw::Animator> rightHandAnimator;
    // While set, Update scales the animators' speed by the capsule's velocity.
    bool isMoving = false;
    hw::Ref<hw::Camera> cam;
    hw::Ref<hw::GameObject> ETCgo;
    hw::Ref<Interactions> _Interactions;
    hw::Ref<Settings> _Settings;
    // The stance SwitchStanding leaves next, so it must agree with the actual pose.
    bool _IsStanding = true;
    // The capsule's own height, recorded in Awake, whereas _CrouchHeight is configured.
    float _StandHeight = 0.0f;
    float _CrouchHeight = 0.4f;
    hw::Ref<hw::Transform> _HeadTransform;
    // Local to the head's parent; Stand puts the head back to it.
    float _InitialYHeadPosition = 0.0f;
    hw::Ref<ImageFade> _DmgFX1;
    hw::Ref<ImageFade> _DmgFX2;
    hw::Ref<ImageFade> _DmgFX3;
    std::vector<hw::Ref<hw::ScreenFader>> _ScreenFades;
    hw::Ref<Reticle> _Reticle;
    hw::Ref<ReticleSprite> _ReticleSprite;
    hw::Ref<hw::PostProcessing> _postProcessor;

    void Awake() override;
    void Update() override;

    void GetHit(int _Strength);

    void CloseEyes();
    void CloseEyesFast();
    void CloseEyesSuperFast();
    void OpenEyes();
    void OpenEyesFast();
    void OpenEyesSuperFast();

    void DisableControls(bool _disableInterface);
    void EnableControls();

    void SwitchStanding();
    void Stand();
    void Crouch();
    void SetNewPosition(hw::Vector3 _NextPosition, bool _ModifyYPosition);
    // Takes a destination for either outcome, as the stance at the time of the jump decides which
    // one is used. Each flag says whether its position's y counts.
    void CrouchTeleport(hw::Vector3 _StandPosition, hw::Vector3 _CrouchPosition,
                        bool _ModifyYForStand, bool _ModifyYForCrouch);

    void StartMoving();
    void StopMoving();
    void WakeEnd();

    void EnablePostProcessing();
    void DisablePostProcessing();

    void InitControlsDeveloper();
    void InitControlsTouchscreen();
    void InitControlsVR();
    void InitControlsVRTouch();
    void InitControlsVRGamepad();
    void InitControlsOculusVR();

private:
    // Endless; started once by Awake.
    hw::Routine HealthRegain();
    hw::Routine CrouchTeleportRoutine(hw::Vector3 _StandPosition, hw::Vector3 _CrouchPosition,
                                      bool _ModifyYForStand, bool _ModifyYForCrouch);
    void Eyes(float fadeTime, bool close);
    // Does nothing without a heartbeat source.
    void RaiseHeartbeat(float step);
    void CrossFadeAll(const char* state, float duration);
    // Defined in the source file, so it can be instantiated only there.
    template <class Locomotion>
    Locomotion* EnableLocomotion(int inputMode);
    void ShowInterface(const char* path);
};

}  // namespace ward
