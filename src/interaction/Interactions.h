#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace hw {
class Camera;
class GameObject;
class Transform;
}  // namespace hw

namespace ward {

class Interactable;
class LeftHand;
class Management;
class Player;
class Reticle;
class ReticleSprite;
class RightHand;
class Settings;
class TouchControls;
class Underline;
class VRMovement;
class objPickup;

// The interaction controller under the player's camera: every frame it looks through the
// centre of the view, recognises an interactable or an enemy, drives the reticle, hands,
// touch layout and caption, and dispatches the use command of the current input mode. It
// also owns inspecting an object up close, carrying a pickup and the fixed camera.
class Interactions : public hw::Behaviour {
public:
    hw::Ref<hw::Camera> cam;
    float rayDistance = 1.85f;
    float enemyDistance = 15.0f;
    hw::Ref<Underline> myUnderline;
    hw::Ref<hw::GameObject> lastRecognized;
    hw::Ref<ReticleSprite> _ReticleSprite;
    hw::Ref<Reticle> _Reticle;
    hw::Ref<VRMovement> myAutoWalk;
    hw::KeyCode btnFire1 = hw::KeyCode::None;
    bool VRAutoClick = false;
    float VRAutoClickWait = 1.3f;
    hw::RoutineHandle CRAutoClick;
    float speed = 1;
    uint32_t layerMasks = 0;
    hw::Ref<hw::Transform> _ItemTray;
    bool _Watching = false;
    bool _Pickup = false;
    hw::Ref<hw::Transform> _WatchSlot;
    hw::Ref<hw::Transform> _PickupSlot;
    hw::Ref<hw::Transform> carriedObject;
    hw::Ref<hw::Transform> _PickupObject;
    hw::Ref<objPickup> _objPickup;
    bool _LookObjDropable = false;
    bool rotateOnPickup = false;
    hw::RaycastHit hit;
    hw::Ref<hw::Transform> _WatchOriginalParent;
    hw::Ref<hw::Transform> _PickupParent;
    hw::Vector3 origPickPos;
    hw::Quaternion origPickRot;
    hw::RoutineHandle _DropLookObjectRoutine;
    hw::Ref<Player> _Player;
    bool fixedCam = false;
    hw::Vector3 _HeadPosition;
    hw::Ref<Interactable> _LastRecognizedInteractable;
    hw::Color _OriginalPickupObjectColor;
    hw::Ref<RightHand> _RightHand;
    hw::Ref<LeftHand> _LeftHand;
    hw::Ref<Management> _Management;
    hw::Ref<TouchControls> _TouchControls;
    hw::Ref<Settings> _Settings;
    // 0 developer, 1 touchscreen, 2 viewer VR (gaze), 3 viewer VR with tap, 4 VR with
    // gamepad, 5 headset; written by the player's input-mode set-up.
    int InputMode = 0;
    bool _Fire1Down = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Action();
    void FixedCam(hw::Ref<hw::Transform> _nextTransform);
    void FixedCamOff();
    void DisableMovement();
    void EnableMovement();
    void ModForPauseEnter();
    void ModForPauseExit();
    bool CheckInvForItem(const std::string& UnlockItem) const;

    void Recognize(hw::Transform& trans);
    void Deselect();
    void LookAtObject(hw::Transform& trans);
    void DropLookObject();
    void PickupObject(hw::Transform& trans, hw::Vector3 _EulerAngles);
    void DropObject();

    // The view ray and focus logic of one frame, without the use command (benchmarks).
    void UpdateRecognition();

private:
    void FindPartners();
    void MakeWatchSlot();
    void SpinInspected();
    void Recognition(Interactable& _Interactable);
    void RecognizeEnemy();
    bool Openable(const Interactable& interactable) const;
    void ReticlePositive(bool _ShowHand);
    void ReticleEnemy(bool _ShowHand);
    void ReticleNegative();
    void ReticleIdle();
    void UsableLook();
    void HoldGazeWalk();
    void ShowCaption(const std::string& text);
    void UseKinds(hw::GameObject& target);
    void ShowHintRenderers(hw::Transform& object, bool on, int layer);
    hw::Transform* Head() const;
    hw::Routine AutoClick(bool FastMode, bool _deselect);
    hw::Routine Delay();
    hw::Routine DropLookObjectRoutine();

    // Set from the first recognition until the next Deselect, so that an idle look
    // follows even when the recognised object has been destroyed meanwhile.
    bool _HasRecognition = false;
};

}  // namespace ward
