/*
 * Switches a carried object between two physical states and counts the foreign colliders it
 * overlaps. Awake caches the colliders, body and renderer that the other methods work on. Trigger
 * events move the counter up and down, and the registered operations change the trigger state,
 * layer and visibility independently of each other.
 */
#include "interaction/objPickup.h"

#include "interaction/LayerChange.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace ward {

namespace {
// Colliders with these three tags are left out of the count. Enter and exit must use the same
// filter, or the counter would drift and no longer return to 0.
bool Counts(const hw::Collider& other) {
    return !other.CompareTag("AvCollider") && !other.CompareTag("Playr") &&
           !other.CompareTag("InteractionHint");
}
}  // namespace

void objPickup::Awake() {
    _Colliders.clear();
    _Colliders = gameObject().ComponentRefs<hw::Collider>();
    _Rigidbody = GetComponent<hw::Rigidbody>();
    _Renderer = GetComponent<hw::Renderer>();
}

void objPickup::OnTriggerEnter(hw::Collider& other) {
    if (Counts(other)) ++_CollisionCount;
}

void objPickup::OnTriggerExit(hw::Collider& other) {
    if (Counts(other)) --_CollisionCount;
}

// Carried means no gravity and trigger colliders; put down means the reverse. The velocity is
// zeroed both ways, so the object neither drifts in the hand nor starts its fall with leftover
// speed.
void objPickup::SetCarried(bool carried) {
    if (_Rigidbody) {
        _Rigidbody->SetUseGravity(!carried);
        _Rigidbody->SetVelocity(hw::Vector3::zero());
    }
    for (auto& c : _Colliders)
        if (c) c->SetIsTrigger(carried);
}

void objPickup::EnableIsTrigger() {
    SetCarried(true);
}

void objPickup::DisableIsTrigger() {
    SetCarried(false);
}

void objPickup::SetLayerUI() {
    LayerChange::SetWithChildren(gameObject(), LayerChange::kUI);
}

void objPickup::SetLayerStandard() {
    LayerChange::SetWithChildren(gameObject(), LayerChange::kDroppedPickups);
}

// Only drawing stops; the colliders stay as they are.
void objPickup::Hide() {
    if (_Renderer) _Renderer->SetEnabled(false);
}

void objPickup::Show() {
    if (_Renderer) _Renderer->SetEnabled(true);
}

HW_REGISTER_COMPONENT(objPickup) {
    t.Field("_PickupEulerAngles", &objPickup::_PickupEulerAngles);
    t.Field("_CollisionCount", &objPickup::_CollisionCount);
    t.Operation("SetLayerUI", &objPickup::SetLayerUI);
    t.Operation("SetLayerStandard", &objPickup::SetLayerStandard);
    t.Operation("EnableIsTrigger", &objPickup::EnableIsTrigger);
    t.Operation("DisableIsTrigger", &objPickup::DisableIsTrigger);
    t.Operation("Hide", &objPickup::Hide);
    t.Operation("Show", &objPickup::Show);
}

}  // namespace ward
