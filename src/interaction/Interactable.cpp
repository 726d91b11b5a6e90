/*
 * Decides whether a use is allowed and carries it out. Start derives the locks from itemName and
 * stageNumber and gathers the companions; Action then tests item and stage, unlocks or refuses,
 * and after an unlock goes on to the use in the same call. Use runs the animations, sounds and
 * events and may start the delayed removal. The flags locked, dependOnItem, dependOnStage and
 * _used carry the state between calls, so Start has to run first.
 */
#include "interaction/Interactable.h"

#include "interaction/Interactable_Animation.h"
#include "interaction/Interactable_Audio.h"
#include "interaction/Interactable_UnlockRemove.h"
#include "interaction/InteractionHint.h"
#include "interaction/ItemTray.h"
#include "interaction/objItem.h"
#include "interaction/objItemPlacement.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "progression/Management.h"

namespace ward {

namespace {
hw::Collider* ColliderOf(hw::Transform& t) {
    // The object's own collider wins; otherwise only the first child is tried, not deeper or later
    // ones.
    if (auto* c = t.gameObject().GetComponent<hw::Collider>()) return c;
    if (t.childCount() == 0) return nullptr;
    return t.GetChild(0).gameObject().GetComponent<hw::Collider>();
}
}  // namespace

void Interactable::Start() {
    gameObject().SetTag("Interactable");
    _InteractionHint = GetComponentInChildren<InteractionHint>(true);
    if (_Name.empty()) _Name = gameObject().name();
    _UnlockText = "Unlock " + _Name;
    // Both flags are derived here and overwrite any preset value: an empty itemName, or a
    // stageNumber of 0 or less, means no such lock. A lock preset without either condition stays
    // on, and Action refuses for as long as it is set.
    dependOnItem = !itemName.empty();
    dependOnStage = stageNumber > 0;
    if (dependOnItem || dependOnStage) locked = true;

    _Collider = ColliderOf(transform());
    if (!_Collider) hw::Log::Info("Cant get collider on" + transform().name());

    hw::GameObject* management = hw::GameObject::FindWithTag("Management");
    myMan = management ? management->GetComponent<Management>() : nullptr;
    audSource = GetComponent<hw::AudioSource>();
    myItems = ItemTray::Find();
    _Interactable_Audio = gameObject().ComponentRefs<Interactable_Audio>();
    _Interactable_Animation = gameObject().ComponentRefs<Interactable_Animation>();
    _Interactable_UnlockRemove = gameObject().ComponentRefs<Interactable_UnlockRemove>();
    _EventActions = EventActions::OfInteractable(gameObject());

    if (!myMan) {
        hw::Log::Info("Cant Find Management!");
        // Only this component goes; the object itself stays in the world.
        world().Destroy(*this);
    }
}

// More than a query: on success it may consume the item, hand it to the placement and disable this
// component. A missing item returns false before any of that.
bool Interactable::TakeNeededItem() {
    if (!dependOnItem) return true;
    hw::Transform* item = ItemTray::Item(myItems.get(), itemName);
    if (!item) return false;
    if (_UseUpItem)
        if (auto* used = item->gameObject().GetComponent<objItem>()) used->DestroyThisItem();
    if (auto* placement = GetComponent<objItemPlacement>()) {
        placement->Action(item);
        SetEnabled(false);
    }
    return true;
}

bool Interactable::StageReached() const {
    // The stage must match exactly: with stageNumber 2 the test passes at stage 2 and fails at 1
    // and at 3.
    return !dependOnStage || (myMan && stageNumber == myMan->Stage);
}

void Interactable::Refuse() {
    for (auto& audio : _Interactable_Audio)
        if (audio) audio->Locked();
    for (auto& animation : _Interactable_Animation)
        if (animation) animation->Locked();
}

void Interactable::Unlock() {
    for (auto& audio : _Interactable_Audio)
        if (audio) audio->Unlocked();
    // A permanent unlock drops both conditions, so later uses need neither the item nor the stage.
    if (_PermanentUnlock) {
        dependOnItem = false;
        dependOnStage = false;
    }
    for (auto& remove : _Interactable_UnlockRemove)
        if (remove) remove->Action();
    locked = false;
}

void Interactable::Use() {
    hw::Log::Info("Interactable:Action");
    // Set before the events fire, so an Action call they trigger finds the single use already
    // spent.
    if (!_PermanentUnlock) _used = true;
    for (auto& animation : _Interactable_Animation)
        if (animation) animation->Action();
    for (auto& audio : _Interactable_Audio)
        if (audio) audio->Action();
    if (actionEvent.empty())
        hw::Log::Info("Interactable: no actionEvent assigned on " + gameObject().name());
    else
        actionEvent.Invoke();
    _EventActions.FireAll();
    if (_DestroyAfter) StartRoutine(Destroy());
}

void Interactable::Action() {
    // The item is taken (consumed, placed) before the stage is even looked at.
    const bool itemOk = TakeNeededItem();
    const bool stageOk = StageReached();
    // With the needed item in the tray and no stage lock, itemOk and stageOk are true: Unlock
    // clears locked and the use follows below. A lock with no condition behind it can only refuse.
    if (locked && !_used) {
        if (!dependOnItem && !dependOnStage)
            Refuse();
        else if (itemOk && stageOk)
            Unlock();
        else
            Refuse();
    }
    // The conditions count here even when locked was cleared through SetLock: a missing item then
    // blocks the use without any refusal feedback.
    if (itemOk && stageOk && !locked && !_used) Use();
}

void Interactable::SetLock(hw::GameObject& go, bool value) {
    if (auto* interactable = go.GetComponent<Interactable>()) interactable->locked = value;
}

void Interactable::ReticleFocus() {
    if (_InteractionHint) _InteractionHint->Visible();
}

void Interactable::ReticleDeFocus() {
    if (_InteractionHint) _InteractionHint->Transparent();
}

hw::Routine Interactable::Destroy() {
    // Turning the collider off first keeps the view ray from hitting it again during the wait.
    if (_Collider) _Collider->SetEnabled(false);
    if (_InteractionHint) _InteractionHint->gameObject().SetActive(false);
    // The object goes once its sound has played out.
    while (audSource && audSource->isPlaying()) co_await hw::NextFrame();
    world().Destroy(gameObject());
}

void Interactable::OnTriggerEnter(hw::Collider& other) {
    if (!other.CompareTag("AvCollider") || !interactOnCollision || avCollision) return;
    // Latched until OnTriggerExit, so one stay in the volume gives one Action.
    avCollision = true;
    Action();
}

void Interactable::OnTriggerExit(hw::Collider& other) {
    if (other.CompareTag("AvCollider") && interactOnCollision && avCollision) avCollision = false;
}

HW_REGISTER_COMPONENT(Interactable) {
    t.Field("interactOnCollision", &Interactable::interactOnCollision);
    t.Field("_Name", &Interactable::_Name);
    t.Field("_UnlockText", &Interactable::_UnlockText);
    t.Field("locked", &Interactable::locked);
    t.Field("dependOnItem", &Interactable::dependOnItem);
    t.Field("itemName", &Interactable::itemName);
    t.Field("_UseUpItem", &Interactable::_UseUpItem);
    t.Field("dependOnStage", &Interactable::dependOnStage);
    t.Field("stageNumber", &Interactable::stageNumber);
    t.Field("_PermanentUnlock", &Interactable::_PermanentUnlock);
    t.Field("_used", &Interactable::_used);
    t.Field("_DestroyAfter", &Interactable::_DestroyAfter);
    t.Field("avCollision", &Interactable::avCollision);
    t.Field("actionEvent", &Interactable::actionEvent);
    t.Operation("Action", &Interactable::Action);
    t.Operation("ReticleFocus", &Interactable::ReticleFocus);
    t.Operation("ReticleDeFocus", &Interactable::ReticleDeFocus);
}

}  // namespace ward
