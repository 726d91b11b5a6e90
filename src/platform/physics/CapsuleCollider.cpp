/*
 * Registers the capsule's fields and turns them into an unscaled local shape.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(CapsuleCollider) {
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

ColliderShape CapsuleCollider::shape() const {
    // The enum's order X, Y, Z yields the axis numbers 0, 1, 2 of ColliderShape.
    return ColliderShape::Capsule(center, radius, height, static_cast<int>(direction.get()));
}

}  // namespace hw
