/*
 * Reaches the object, transform and body behind a contact through its collider, and answers null
 * when the contact holds no collider.
 */
#include "platform/physics/CapsuleHit.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace hw {

GameObject* CapsuleHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* CapsuleHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}
Rigidbody* CapsuleHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace hw
