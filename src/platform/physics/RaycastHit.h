#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The result of a ray, line or sphere cast. It holds the collider weakly, so a hit kept
// across frames tests empty once that collider is destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;

    GameObject* gameObject() const;  // the collider's object
    Transform* transform() const;    // the collider's transform
    Rigidbody* rigidbody() const;
};

}  // namespace hw
