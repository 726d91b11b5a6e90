/*
 * Registers the box's fields, with isTrigger going through its setter, and describes the box as an
 * unscaled local shape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(BoxCollider) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

ColliderShape BoxCollider::shape() const {
    return ColliderShape::Box(center, size);
}

}  // namespace hw
