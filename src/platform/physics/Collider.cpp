/*
 * Builds and compares shape descriptions and keeps the physics world informed about a collider.
 * Enabling hands the collider over, and from then on a non-null record_ marks it as registered;
 * trigger and shape changes are passed on only in that state. Disabling and destroying tolerate a
 * world whose physics module is absent.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hw {

// Floats compare exactly and the mesh lists by address, so an edit inside the same vectors shows
// only through meshVersion.
bool ColliderShape::operator==(const ColliderShape& o) const {
    return kind == o.kind && center.x == o.center.x && center.y == o.center.y &&
           center.z == o.center.z && size.x == o.size.x && size.y == o.size.y &&
           size.z == o.size.z && radius == o.radius && height == o.height && axis == o.axis &&
           upright == o.upright && vertices == o.vertices && triangles == o.triangles &&
           meshVersion == o.meshVersion;
}

ColliderShape ColliderShape::Box(Vector3 center, Vector3 size) {
    return {.kind = ColliderKind::Box, .center = center, .size = size};
}

ColliderShape ColliderShape::Sphere(Vector3 center, float radius) {
    return {.kind = ColliderKind::Sphere, .center = center, .radius = radius};
}

ColliderShape ColliderShape::Capsule(Vector3 center, float radius, float height, int axis,
                                     bool upright) {
    return {.kind = ColliderKind::Capsule,
            .center = center,
            .radius = radius,
            .height = height,
            .axis = axis,
            .upright = upright};
}

Collider::~Collider() = default;

GameObject* Collider::ObjectOf(const Collider* c) {
    return c ? &c->gameObject() : nullptr;
}
Transform* Collider::TransformOf(const Collider* c) {
    return c ? &c->transform() : nullptr;
}
Rigidbody* Collider::BodyOf(const Collider* c) {
    return c ? c->attachedRigidbody() : nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // Without a record there is nobody to tell; the flag alone is kept.
    if (record_)
        if (auto* physics = world().FindModule<PhysicsWorld>())
            physics->ColliderTriggerChanged(*this);
}

void Collider::ShapeChanged() {
    if (record_)
        if (auto* physics = world().FindModule<PhysicsWorld>())
            physics->ColliderShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the physics world's answer is final, even when it is null.
    if (record_)
        if (auto* physics = world().FindModule<PhysicsWorld>()) return physics->BodyOf(*this);
    // Otherwise the nearest Rigidbody wins, starting with the collider's own object and going up
    // through the parents.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>()) return body;
    return nullptr;
}

void Collider::OnEnable() {
    world().Module<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* physics = world().FindModule<PhysicsWorld>()) physics->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (auto* physics = world().FindModule<PhysicsWorld>()) physics->ColliderDestroyed(*this);
}

}  // namespace hw
