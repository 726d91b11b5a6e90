/*
 * Finds the game object, transform and rigid body behind a contact's other collider, each null
 * when the contact holds no collider.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace hw {

GameObject* Collision::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? &collider->transform() : nullptr;
}
Rigidbody* Collision::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace hw
