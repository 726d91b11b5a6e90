/*
 * Turns what lies in the middle of the view into focus and use. Update casts a ray, hands a new
 * target to Recognize, which sets up reticle, caption, hands and dwell timer, and then passes a
 * use command to Action. Action looks at three states in fixed order: an inspected object in
 * carriedObject, the focused one in lastRecognized, a carried one in _PickupObject. FixedUpdate
 * glides inspected objects to the slot and back. Start must have found the camera and the partners
 * first, and Deselect ends a focus.
 */
#include "interaction/Interactions.h"

#include "enemies/Enemy.h"
#include "interaction/Interactable.h"
#include "interaction/ItemTray.h"
#include "interaction/LayerChange.h"
#include "interaction/UseCommand.h"
#include "interaction/objAmmo.h"
#include "interaction/objCameraMove.h"
#include "interaction/objCrouch.h"
#include "interaction/objPickup.h"
#include "interaction/objTeleporter.h"
#include "interaction/objWatchable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "player/LeftHand.h"
#include "player/Player.h"
#include "player/Reticle.h"
#include "player/ReticleSprite.h"
#include "player/RightHand.h"
#include "player/TouchControls.h"
#include "player/VRMovement.h"
#include "progression/Management.h"
#include "progression/Settings.h"
#include "ui/Underline.h"

namespace ward {

namespace {
// The cast itself is long; UpdateRecognition then applies rayDistance or enemyDistance by the kind
// of target.
constexpr float kViewRayLength = 100.0f;
constexpr float kFastDwellDivisor = 3.55f;
constexpr float kPauseSpeedFactor = 1000000.0f;
// Waited twice: before an inspected object may be put back, and after that while it glides home.
constexpr float kInspectGuard = 0.7f;
constexpr float kGlideRate = 40.0f;
constexpr float kSpinDegreesPerSecond = 35.0f;
// Has to equal the _Status value ReticleSprite holds after NegativeReticle, or a refused focus is
// not looked at again.
constexpr int kNegativeLook = 1;
const hw::Color kInspectedColor{240.0f / 255.0f, 240.0f / 255.0f, 240.0f / 255.0f, 1.0f};

// Dropped pickups go to the "Pickups" layer; the view ray sees it too, so that they can be
// taken up again.
uint32_t NormalPlayLayers() {
    return hw::LayerMask::GetMask({"Default", "Enemies", "Tool", "Ignore Player", "Pickups"});
}
// Without Default, Enemies and Pickups the ray passes through the level and meets only these two
// layers during a pause.
uint32_t PauseLayers() {
    return hw::LayerMask::GetMask({"Tool", "Ignore Player"});
}
}  // namespace

// ---- set-up

void Interactions::Start() {
    cam = hw::Camera::main();
    if (!cam) {
        hw::Log::Error("Main camera tag not found in scene!");
        // Returning after this matters: MakeWatchSlot uses cam without testing it.
        world().Destroy(gameObject());
        return;
    }
    FindPartners();
    layerMasks = NormalPlayLayers();
    if (_TouchControls) _TouchControls->Mode_Standard();
    MakeWatchSlot();
}

// Partners are optional, unlike the camera: one that is not found stays null and Start goes on.
// Both hands and the pickup slot are looked for only below Body/UpperBody.
void Interactions::FindPartners() {
    _Player = GetComponentInParent<Player>();
    hw::Transform* upperBody = _Player ? _Player->transform().Find("Body/UpperBody") : nullptr;
    if (upperBody) {
        _PickupSlot = upperBody->Find("RightArm/RightHand/PickupSlot");
        _RightHand = upperBody->gameObject().GetComponentInChildren<RightHand>(true);
        _LeftHand = upperBody->gameObject().GetComponentInChildren<LeftHand>(true);
    }
    _ReticleSprite = GetComponentInChildren<ReticleSprite>(true);
    _Reticle = GetComponentInChildren<Reticle>(true);
    myUnderline = GetComponentInChildren<Underline>(true);
    myAutoWalk = GetComponentInParent<VRMovement>();
    _ItemTray = ItemTray::Find();
    if (_Player) _TouchControls = _Player->GetComponentInChildren<TouchControls>(true);
    hw::GameObject* pickupables = hw::GameObject::FindWithTag("Pickupables");
    _PickupParent = pickupables ? &pickupables->transform() : nullptr;
    hw::GameObject* management = hw::GameObject::FindWithTag("Management");
    _Management = management ? management->GetComponent<Management>() : nullptr;
    _Settings = Settings::Find();
    if (_Settings) btnFire1 = _Settings->btnFire1;
}

void Interactions::MakeWatchSlot() {
    hw::Transform* parent = transform().parent();
    hw::Transform* spot = parent ? parent->Find("CarryArm/carrySpot") : nullptr;
    if (!spot) {
        // A slot made here hangs on the camera, so it follows the view: 0.17 below, 0.7 ahead and
        // tilted by 10 degrees. The local angles set last decide its rotation.
        hw::GameObject& made = world().CreateGameObject("carrySpot", &cam->transform());
        spot = &made.transform();
        spot->SetLocalPosition({0, -0.17f, 0.7f});
        spot->SetRotation(hw::Quaternion::identity());
        spot->SetLocalEulerAngles({10, 0, 0});
    }
    _WatchSlot = spot;
}

// ---- every frame

void Interactions::Update() {
    // Recognition runs first, so a use command acts on what is in view in this frame.
    UpdateRecognition();
    if (UseCommand::Given(InputMode, btnFire1, VRAutoClick, _Fire1Down)) Action();
    SpinInspected();
}

void Interactions::UpdateRecognition() {
    if (!cam) return;
    const hw::Ray ray = cam->ViewportPointToRay(0.5f, 0.5f);
    const bool got = hw::Physics::Raycast(ray, hit, kViewRayLength, layerMasks);
    hw::GameObject* target = got ? hit.gameObject() : nullptr;
    // While something is inspected nothing else can take the focus, and carriedObject also stays
    // set during the glide back.
    if (!target || carriedObject) {
        Deselect();
    } else if (target->CompareTag("Interactable") && hit.distance <= rayDistance) {
        // A refused focus is looked at again every frame, so a key that arrives meanwhile
        // turns the reticle positive at once.
        const bool refused = _ReticleSprite && _ReticleSprite->_Status == kNegativeLook;
        if (!lastRecognized || lastRecognized.get() != target || refused)
            Recognize(*hit.transform());
    } else if (target->CompareTag("Enemy") && hit.distance <= enemyDistance) {
        if (!lastRecognized || lastRecognized.get() != target) Recognize(*hit.transform());
    } else {
        Deselect();
    }
}

void Interactions::SpinInspected() {
    if (!carriedObject || !_LookObjDropable || !rotateOnPickup) return;
    // A frame of 0.02 s turns it by 0.7 degrees; a full turn takes about 10 seconds at any frame
    // rate.
    carriedObject->Rotate({0, kSpinDegreesPerSecond * hw::Time::deltaTime(), 0}, hw::Space::Self);
}

// ---- recognition and focus

void Interactions::Recognize(hw::Transform& trans) {
    // _HasRecognition still tells of a focus whose object was destroyed and whose reference is now
    // empty, so its reticle and timer get cleaned up as well.
    if (lastRecognized || _HasRecognition) Deselect();
    lastRecognized = &trans.gameObject();
    _HasRecognition = true;
    Interactable* interactable = trans.gameObject().GetComponent<Interactable>();
    // The collider may sit on a child of the interactable, so the direct parent is tried too.
    if (!interactable && trans.parent())
        interactable = trans.parent()->gameObject().GetComponent<Interactable>();
    if (interactable) {
        // In gaze mode an inspectable thing is never focused.
        if (!(trans.gameObject().GetComponent<objWatchable>() && VRAutoClick))
            Recognition(*interactable);
    } else if (trans.gameObject().CompareTag("Enemy")) {
        RecognizeEnemy();
    }
}

void Interactions::RecognizeEnemy() {
    // Unarmed, an enemy only changes the reticle: no hand, no dwell timer and no stop to walking.
    if (!_RightHand || !_RightHand->armed) {
        ReticlePositive(false);
        return;
    }
    ReticleEnemy(true);
    _RightHand->AimEnemy();
    _RightHand->ShowHand();
    // Deselecting after the shot makes the next ray recognize the same enemy anew, which starts
    // another dwell: a steady gaze keeps firing.
    if (VRAutoClick) CRAutoClick = StartRoutine(AutoClick(true, true));
    HoldGazeWalk();
}

void Interactions::Recognition(Interactable& _Interactable) {
    _LastRecognizedInteractable = &_Interactable;
    _Interactable.ReticleFocus();
    if (_Settings && _Settings->useVR) {
        if (VRAutoClick) CRAutoClick = StartRoutine(AutoClick(false, false));
        // A thing used by touching it must still be walked into, so it does not stop the gaze
        // walk.
        if (!_Interactable.interactOnCollision) HoldGazeWalk();
    }
    if (!_Interactable.locked) {
        ShowCaption(_Interactable._Name);
        if (_Interactable.interactOnCollision)
            ReticlePositive(false);
        else
            UsableLook();
    } else if (Openable(_Interactable)) {
        // The lock itself stays until the use; only caption and reticle say that its condition is
        // met.
        ShowCaption(_Interactable._UnlockText);
        UsableLook();
    } else {
        ShowCaption(_Interactable._Name);
        ReticleNegative();
    }
    if (myUnderline) myUnderline->ShowText();
}

// This only looks: unlike Interactable::TakeNeededItem it consumes and places nothing, so it can
// run on every recognition.
bool Interactions::Openable(const Interactable& interactable) const {
    if (interactable.dependOnItem) return CheckInvForItem(interactable.itemName);
    return _Management && interactable.stageNumber == _Management->Stage;
}

void Interactions::HoldGazeWalk() {
    // Deselect gives allowMovement back, but it does not resume a walk stopped here.
    if (!myAutoWalk) return;
    myAutoWalk->allowMovement = false;
    if (myAutoWalk->moveForward) myAutoWalk->SetMove(false);
}

void Interactions::ShowCaption(const std::string& text) {
    if (myUnderline) myUnderline->UpdateText(text);
}

void Interactions::UsableLook() {
    ReticlePositive(true);
    if (_LeftHand) {
        _LeftHand->Animation_Push();
        _LeftHand->ShowHand();
    }
}

// _ShowHand switches only the touch controls here; the hand itself is shown by UsableLook.
void Interactions::ReticlePositive(bool _ShowHand) {
    if (_ReticleSprite) _ReticleSprite->PositiveReticle();
    if (_ShowHand && _TouchControls) _TouchControls->Mode_Interact();
}

void Interactions::ReticleEnemy(bool _ShowHand) {
    if (_ReticleSprite) _ReticleSprite->NegativeReticle();
    if (_ShowHand && _TouchControls) _TouchControls->Mode_Interact();
}

void Interactions::ReticleNegative() {
    if (_ReticleSprite) _ReticleSprite->NegativeReticle();
}

void Interactions::ReticleIdle() {
    if (_ReticleSprite) _ReticleSprite->IdleReticle();
    if (_LeftHand) _LeftHand->HideHand();
    if (_RightHand) _RightHand->HideHand();
    // While inspecting or carrying, the interact button stays to put the object back or
    // down: on the touchscreen it is the only way to.
    if (!_Watching && !_Pickup && _TouchControls) _TouchControls->Mode_Standard();
}

void Interactions::Deselect() {
    // With nothing focused only the caption is hidden, so calling this every frame does not reset
    // reticle or controls.
    if (lastRecognized || _HasRecognition) {
        // Leaving the target before the wait ends stops the pending click.
        StopRoutine(CRAutoClick);
        if (_LastRecognizedInteractable) _LastRecognizedInteractable->ReticleDeFocus();
        _LastRecognizedInteractable.reset();
        lastRecognized.reset();
        _HasRecognition = false;
        ReticleIdle();
        if (myAutoWalk) myAutoWalk->allowMovement = true;
    }
    if (myUnderline) myUnderline->HideText();
}

hw::Routine Interactions::AutoClick(bool FastMode, bool _deselect) {
    // A larger speed shortens the wait: at speed 1, 2 seconds stay 2 in normal mode and become
    // about 0.56 in fast mode (2 / 3.55).
    const float wait =
        FastMode ? VRAutoClickWait / kFastDwellDivisor / speed : VRAutoClickWait / speed;
    co_await hw::Wait(wait);
    hw::Log::Info("AutoClick!");
    Action();
    if (_deselect) Deselect();
    co_await hw::NextFrame();
}

// ---- the use command

void Interactions::Action() {
    // An inspected object blocks every other use, even while it may not yet be put back or is
    // gliding home.
    if (carriedObject) {
        if (_LookObjDropable && _Watching) DropLookObject();
        return;
    }
    if (lastRecognized) {
        UseKinds(*lastRecognized);
        return;
    }
    if (_PickupObject && _Pickup) DropObject();
}

// The tests are not exclusive: an object with several of these components gets their effects one
// after another, in this order.
void Interactions::UseKinds(hw::GameObject& target) {
    // Kept as a reference that empties when the object is destroyed; target itself must not be
    // touched after that.
    hw::Ref<hw::GameObject> object = &target;
    if (_LastRecognizedInteractable && !_LastRecognizedInteractable->interactOnCollision) {
        hw::Log::Info("Interactions:Interact");
        _LastRecognizedInteractable->Action();
    }
    // The interactable's own reactions may have removed the object.
    if (!object) return;
    if (auto* watchable = target.GetComponent<objWatchable>()) {
        hw::Log::Info("Interactions:LookUp");
        LookAtObject(target.transform());
        rotateOnPickup = watchable->rotateOnPickup;
    }
    if (auto* pickup = target.GetComponent<objPickup>()) {
        // With something already in hand this tries to drop it instead of taking a second object.
        if (_Pickup) {
            DropObject();
        } else {
            hw::Log::Info("Interactions:PickUp");
            PickupObject(target.transform(), pickup->_PickupEulerAngles);
        }
    }
    if (auto* camMove = target.GetComponent<objCameraMove>()) {
        if (fixedCam)
            FixedCamOff();
        else
            FixedCam(camMove->_CamTransform);
    }
    if (auto* crouch = target.GetComponent<objCrouch>(); crouch && _Player) {
        const hw::Vector3 stand =
            crouch->StandPosition ? crouch->StandPosition->position() : hw::Vector3{};
        const hw::Vector3 low =
            crouch->CrouchPosition ? crouch->CrouchPosition->position() : hw::Vector3{};
        _Player->CrouchTeleport(stand, low, crouch->modifyYPositionForStand,
                                crouch->modifyYPositionForCrouch);
    }
    if (auto* teleporter = target.GetComponent<objTeleporter>(); teleporter && _Player)
        _Player->SetNewPosition(teleporter->targetPosition, teleporter->modifyYPosition);
    if (auto* ammo = target.GetComponent<objAmmo>(); ammo && _RightHand) {
        _RightHand->AddAmmo(ammo->_AmmunitionAmount);
        _RightHand->Animation_Reload();
    }
    // Only a shot the gun really made hits.
    if (auto* enemy = target.GetComponentInParent<Enemy>();
        enemy && _RightHand && _RightHand->Shoot(enemy))
        enemy->GetHit(1);
}

// ---- inspecting up close

void Interactions::LookAtObject(hw::Transform& trans) {
    if (_Player) _Player->DisableControls(false);
    if (_Reticle) _Reticle->HideReticle();
    carriedObject = &trans;
    _Watching = true;
    _WatchOriginalParent = trans.parent();
    // Saved before the new parent is set, because these values are relative to the old one;
    // FixedUpdate glides back to them.
    origPickPos = trans.localPosition();
    origPickRot = trans.localRotation();
    trans.SetParent(_WatchSlot.get(), true);
    if (auto* renderer = trans.gameObject().GetComponentInChildren<hw::Renderer>()) {
        _OriginalPickupObjectColor = renderer->material().color();
        renderer->material().SetColor(kInspectedColor);
    }
    ShowHintRenderers(trans, false, LayerChange::kUI);
    // Rotation snaps to the slot at once; only the position glides.
    trans.SetLocalRotation(hw::Quaternion::identity());
    StartRoutine(Delay());
}

// Covers the object and its direct children only. Hint children keep their layer and have a
// renderer switched instead, so the hint is hidden during inspection and back after it.
void Interactions::ShowHintRenderers(hw::Transform& object, bool on, int layer) {
    object.gameObject().SetLayer(layer);
    for (hw::Transform* child : object.children()) {
        if (child->gameObject().CompareTag("InteractionHint")) {
            if (auto* r = child->gameObject().GetComponentInChildren<hw::Renderer>(true))
                r->SetEnabled(on);
        } else {
            child->gameObject().SetLayer(layer);
        }
    }
}

hw::Routine Interactions::Delay() {
    _LookObjDropable = false;
    co_await hw::Wait(kInspectGuard);
    _LookObjDropable = true;
    co_await hw::NextFrame();
}

// Expects carriedObject to be set, as Action ensures. It is not cleared here: FixedUpdate still
// needs it for the way back, and DropLookObjectRoutine releases it.
void Interactions::DropLookObject() {
    rotateOnPickup = false;
    carriedObject->SetParent(_WatchOriginalParent.get(), true);
    if (auto* renderer = carriedObject->gameObject().GetComponentInChildren<hw::Renderer>())
        renderer->material().SetColor(_OriginalPickupObjectColor);
    if (_Player) _Player->EnableControls();
    if (_TouchControls) _TouchControls->Mode_Standard();
    if (_Reticle) _Reticle->ShowReticle();
    StopRoutine(_DropLookObjectRoutine);
    _DropLookObjectRoutine = StartRoutine(DropLookObjectRoutine());
}

hw::Routine Interactions::DropLookObjectRoutine() {
    // This turns FixedUpdate from drawing into the slot to gliding home, and has to precede
    // Deselect, since ReticleIdle leaves the touch controls alone while watching.
    _Watching = false;
    Deselect();
    co_await hw::Wait(kInspectGuard);
    if (carriedObject) ShowHintRenderers(*carriedObject, true, LayerChange::kDefault);
    carriedObject.reset();
    co_await hw::NextFrame();
}

void Interactions::FixedUpdate() {
    // At a step of 0.02 s the factor is 0.8, so one step covers about 80 percent of the remaining
    // way.
    const float factor = hw::Time::deltaTime() * kGlideRate;
    if (_Watching) {
        Interactable* held =
            _WatchSlot ? _WatchSlot->gameObject().GetComponentInChildren<Interactable>(true)
                       : nullptr;
        if (held) {
            hw::Transform& t = held->transform();
            t.SetLocalPosition(hw::Vector3::Slerp(t.localPosition(), hw::Vector3::zero(), factor));
        }
    } else if (carriedObject) {
        hw::Transform& t = *carriedObject;
        t.SetLocalPosition(hw::Vector3::Slerp(t.localPosition(), origPickPos, factor));
        t.SetLocalRotation(hw::Quaternion::Slerp(t.localRotation(), origPickRot, factor));
    }
}

// ---- carrying

void Interactions::PickupObject(hw::Transform& trans, hw::Vector3 _EulerAngles) {
    _PickupObject = &trans;
    _Pickup = true;
    trans.SetParent(_PickupSlot.get(), true);
    _objPickup = trans.gameObject().GetComponent<objPickup>();
    if (_objPickup) {
        _objPickup->SetLayerUI();
        _objPickup->EnableIsTrigger();
    }
    // A picked-up object snaps into the hand, with the angles its objPickup asks for; there is no
    // glide as in inspection.
    trans.SetLocalPosition(hw::Vector3::zero());
    trans.SetLocalEulerAngles(_EulerAngles);
}

void Interactions::DropObject() {
    if (!_PickupObject || !cam) return;
    const uint32_t blockers = hw::LayerMask::GetMask({"Default", "Door"});
    const bool blocked =
        hw::Physics::Linecast(cam->transform().position(), _PickupObject->position(), blockers);
    // A wall or door between eye and object, or a collision the pickup still counts, cancels the
    // drop: the object stays in hand and nothing changes.
    if (blocked || (_objPickup && _objPickup->_CollisionCount != 0)) return;
    _PickupObject->SetParent(_PickupParent.get(), true);
    if (_objPickup) {
        _objPickup->DisableIsTrigger();
        _objPickup->SetLayerStandard();
    }
    _PickupObject.reset();
    _objPickup.reset();
    _Pickup = false;
    // The interact button stays if something is focused or inspected, since that still needs it.
    if (!lastRecognized && !_Watching && _TouchControls) _TouchControls->Mode_Standard();
}

// ---- fixed camera, movement, pause

hw::Transform* Interactions::Head() const {
    // The parent of the camera is what gets moved, so the camera keeps its own local pose.
    return cam ? cam->transform().parent() : nullptr;
}

void Interactions::FixedCam(hw::Ref<hw::Transform> _nextTransform) {
    hw::Log::Info("FixedCam");
    DisableMovement();
    if (_PickupObject && _objPickup) _objPickup->Hide();
    if (hw::Transform* head = Head()) {
        // Stored before the move, for FixedCamOff. Without a target transform the head stays in
        // place but still gets the half turn.
        _HeadPosition = head->localPosition();
        if (_nextTransform) head->SetPosition(_nextTransform->position());
        hw::Vector3 e = head->localEulerAngles();
        // A half turn about the vertical: 30 degrees become 210.
        e.y += 180;
        head->SetLocalEulerAngles(e);
    }
    fixedCam = true;
}

void Interactions::FixedCamOff() {
    hw::Log::Info("ExitFixedCam");
    // Only the position comes back; the half turn stays.
    if (hw::Transform* head = Head()) head->SetLocalPosition(_HeadPosition);
    if (_PickupObject && _objPickup) _objPickup->Show();
    if (_Player) _Player->EnableControls();
    fixedCam = false;
}

void Interactions::DisableMovement() {
    if (_Player) _Player->DisableControls(false);
}

void Interactions::EnableMovement() {
    if (_Player) _Player->EnableControls();
}

// Must be paired with ModForPauseExit: a second enter would multiply speed again, and one exit
// would not restore it.
void Interactions::ModForPauseEnter() {
    // Dwell waits run in game time, which the pause menu slows by the same factor.
    speed *= kPauseSpeedFactor;
    if (_ReticleSprite) _ReticleSprite->ModReticleVRPause();
    layerMasks = PauseLayers();
}

void Interactions::ModForPauseExit() {
    speed /= kPauseSpeedFactor;
    if (_ReticleSprite) _ReticleSprite->ModReticleVRNormal();
    layerMasks = NormalPlayLayers();
}

bool Interactions::CheckInvForItem(const std::string& UnlockItem) const {
    return ItemTray::Item(_ItemTray.get(), UnlockItem) != nullptr;
}

// What FindPartners looks up is not registered, except btnFire1, which Settings overrides when it
// is present.
HW_REGISTER_COMPONENT(Interactions) {
    t.Field("rayDistance", &Interactions::rayDistance);
    t.Field("enemyDistance", &Interactions::enemyDistance);
    t.Field("lastRecognized", &Interactions::lastRecognized);
    t.Field("btnFire1", &Interactions::btnFire1);
    t.Field("VRAutoClickWait", &Interactions::VRAutoClickWait);
    t.Field("_Watching", &Interactions::_Watching);
    t.Field("_Pickup", &Interactions::_Pickup);
    t.Field("fixedCam", &Interactions::fixedCam);
    t.Field("InputMode", &Interactions::InputMode);
    t.Operation("Action", &Interactions::Action);
    t.Operation("FixedCam", &Interactions::FixedCam);
    t.Operation("FixedCamOff", &Interactions::FixedCamOff);
    t.Operation("DisableMovement", &Interactions::DisableMovement);
    t.Operation("EnableMovement", &Interactions::EnableMovement);
    t.Operation("ModForPauseEnter", &Interactions::ModForPauseEnter);
    t.Operation("ModForPauseExit", &Interactions::ModForPauseExit);
}

}  // namespace ward
