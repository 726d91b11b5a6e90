#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace hw {

// The result of a ray, line or sphere cast. It holds the collider weakly, so a hit kept
// across frames tests empty once that collider is destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;

    GameObject* gameObject() const {
        return Collider::ObjectOf(collider.get());
    }  // the collider's object
    Transform* transform() const { return Collider::TransformOf(collider.get()); }
    Rigidbody* rigidbody() const { return Collider::BodyOf(collider.get()); }
};

}  // namespace hw
