#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(BoxCollider) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace hw
