#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace hw {

struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // points from the other collider towards the receiver's
    float separation = 0;  // negative while they overlap
};

// What OnCollisionEnter / OnCollisionExit tell a behaviour: the other collider of the
// contact, seen from the receiver's side.
struct Collision {
    Collider* collider = nullptr;     // the other one
    Collider* ownCollider = nullptr;  // the receiver's object's collider in the contact
    // The receiver's body velocity minus the other's, taken before the step that made the
    // contact (so an impact still shows its speed).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty on exit

    GameObject* gameObject() const { return Collider::ObjectOf(collider); }
    Transform* transform() const { return Collider::TransformOf(collider); }
    Rigidbody* rigidbody() const { return Collider::BodyOf(collider); }
};

}  // namespace hw
