#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hw {

bool ColliderShape::operator==(const ColliderShape& o) const {
    return kind == o.kind && center.x == o.center.x && center.y == o.center.y &&
           center.z == o.center.z && size.x == o.size.x && size.y == o.size.y &&
           size.z == o.size.z && radius == o.radius && height == o.height && axis == o.axis &&
           upright == o.upright && vertices == o.vertices && triangles == o.triangles &&
           meshVersion == o.meshVersion;
}

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (record_)
        if (auto* physics = world().FindModule<PhysicsWorld>())
            physics->ColliderTriggerChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_)
        if (auto* physics = world().FindModule<PhysicsWorld>()) return physics->BodyOf(*this);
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
