#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(SphereCollider) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace hw
