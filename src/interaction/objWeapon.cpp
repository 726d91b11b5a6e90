/*
 * Moves a weapon from the level into the inventory holder and later removes it. Action starts
 * Take, which attaches the weapon to a free tray and records a flight in the tray's local space.
 * FixedUpdate plays that flight, with _isLerping as the switch between them. DestroyThisItem
 * starts Remove, which ends the flight before it detaches the weapon.
 */
#include "interaction/objWeapon.h"

#include "interaction/Flight.h"
#include "interaction/ItemTray.h"
#include "interaction/LayerChange.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace ward {

namespace {
constexpr float kRemoveDelay = 0.5f;
}

void objWeapon::Start() {
    myRen = GetComponentInChildren<hw::Renderer>();
    myCol = GetComponentInChildren<hw::Collider>();
    if (myRen) origCol = myRen->material().color();
    if (!myRen || !myCol) {
        hw::Log::Info("Renderer or Collider is missing on Item!");
        // Removes the component alone; the weapon object stays where it is.
        world().Destroy(*this);
    }
}

void objWeapon::Action() {
    StartRoutine(Take());
}

hw::Routine objWeapon::Take() {
    hw::Transform* tray = ItemTray::Find();
    // A busy holder leaves the weapon where it lies, without a word.
    if (tray && !ItemTray::Busy(tray)) {
        // With the collider off, the weapon can't be hit again while it flies or lies in the tray.
        if (myCol) myCol->SetEnabled(false);
        transform().SetParent(tray, true);
        gameObject().SetLayer(LayerChange::kUI);
        _isLerping = true;
        _timeStartedLerping = static_cast<float>(hw::Time::time());
        // Read after the change of parent, so that start and end are both in the tray's
        // coordinates.
        _startPosition = transform().localPosition();
        _startRotation = transform().localEulerAngles();
        _endPosition = flytoPos;
        _endRotation = pickupRotation;
        // The speed is constant, so a longer way takes longer: 0.85 units at 1.7 take 0.5 s.
        timeTakenDuringLerp = hw::Vector3::Distance(_startPosition, _endPosition) / lerpSpeed;
    }
    co_await hw::NextFrame();
}

void objWeapon::FixedUpdate() {
    if (!_isLerping) return;
    const Flight::Pose pose = Flight::At({_startPosition, _endPosition, _startRotation,
                                          _endRotation, _timeStartedLerping, timeTakenDuringLerp});
    transform().SetLocalPosition(pose.position);
    transform().SetLocalEulerAngles(pose.eulerAngles);
    if (pose.done) _isLerping = false;
}

void objWeapon::DestroyThisItem() {
    StartRoutine(Remove());
}

hw::Routine objWeapon::Remove() {
    // Must come before the change of parent: FixedUpdate writes local coordinates meant for the
    // tray, which would put the weapon elsewhere under another parent.
    _isLerping = false;
    hw::Transform& top = transform().root();
    // Moves the weapon out of the tray to the top of the same hierarchy. A weapon that is its own
    // root is skipped, as it can't be its own parent.
    if (&top != &transform()) transform().SetParent(&top, true);
    co_await hw::Wait(kRemoveDelay);
    world().Destroy(gameObject());
    co_await hw::NextFrame();
}

HW_REGISTER_COMPONENT(objWeapon) {
    t.Field("flytoPos", &objWeapon::flytoPos);
    t.Field("pickupRotation", &objWeapon::pickupRotation);
    t.Field("lerpSpeed", &objWeapon::lerpSpeed);
    t.Operation("Action", &objWeapon::Action);
    t.Operation("DestroyThisItem", &objWeapon::DestroyThisItem);
}

}  // namespace ward
