/*
 * Registers the sphere's fields and trigger property, and builds its collision shape from the
 * current center and radius, without applying scale.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(SphereCollider) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

ColliderShape SphereCollider::shape() const {
    return ColliderShape::Sphere(center, radius);
}

}  // namespace hw
