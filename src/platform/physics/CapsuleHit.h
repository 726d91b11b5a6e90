#pragma once
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace hw {

class CharacterCapsule;

// One contact of a character capsule's Move, sent to the behaviours on its object.
struct CapsuleHit {
    CharacterCapsule* capsule = nullptr;
    Collider* collider = nullptr;
    Vector3 point;   // on the hit collider's surface
    Vector3 normal;  // of that surface, towards the capsule
    // Direction of the part of the move that made the contact: the horizontal direction
    // for walking into something, straight down when landing or standing on it.
    Vector3 moveDirection;
    float moveLength = 0;  // distance travelled in that part before the contact

    GameObject* gameObject() const { return Collider::ObjectOf(collider); }
    Transform* transform() const { return Collider::TransformOf(collider); }
    Rigidbody* rigidbody() const { return Collider::BodyOf(collider); }
};

}  // namespace hw
