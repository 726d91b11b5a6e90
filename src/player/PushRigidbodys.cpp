/*
 * Turns a reported capsule contact into a force at the contact point, on the touched rigidbody
 * alone; colliders without one and kinematic bodies are passed over.
 */
#include "player/PushRigidbodys.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/CapsuleHit.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ward {

void PushRigidbodys::OnCapsuleHit(const hw::CapsuleHit& hit) {
    hw::Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    if (!body || body->isKinematic()) return;
    hw::Vector3 force;
    // With the default weight of 6 this gives 0.5 * 20 * 6 = 60 downwards; pushPower plays no part
    // in it.
    if (hit.moveDirection.y < -0.3f) {
        // Stepping down onto it: the player's weight, whatever the walking speed.
        force = hw::Vector3(0, -0.5f, 0) * 20.0f * weight;
    } else {
        force = (hit.capsule ? hit.capsule->velocity() : hw::Vector3::zero()) * pushPower;
    }
    body->AddForceAtPosition(force, hit.point, hw::ForceMode::Force);
}

HW_REGISTER_COMPONENT(PushRigidbodys) {
    t.Field("pushPower", &PushRigidbodys::pushPower);
    t.Field("weight", &PushRigidbodys::weight);
}

}  // namespace ward
