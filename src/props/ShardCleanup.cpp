/*
 * Begin starts two independent routines on this component: one takes the bodies and colliders off
 * the pieces, the other destroys the whole object. Both delays count from the call to Begin, so 5
 * and 20 mean frozen after 5 s and gone after 20 s, not 25 s.
 */
#include "props/ShardCleanup.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ward {

void ShardCleanup::Begin(float freezeAfter, float removeAfter) {
    StartRoutine(Freeze(freezeAfter));
    StartRoutine(Remove(removeAfter));
}

hw::Routine ShardCleanup::Freeze(float seconds) {
    // Collected before the wait, so a body added later is not frozen.
    std::vector<hw::Ref<hw::Rigidbody>> bodies;
    for (hw::Rigidbody* body : GetComponentsInChildren<hw::Rigidbody>(true))
        bodies.emplace_back(body);
    co_await hw::Wait(seconds);
    for (const hw::Ref<hw::Rigidbody>& body : bodies) {
        // A piece may have been destroyed during the wait.
        if (!body) continue;
        // Our bodies take simple shapes, so the piece's colliders go with its body.
        for (hw::Collider* collider : body->gameObject().GetComponents<hw::Collider>())
            world().Destroy(*collider);
        world().Destroy(*body);
    }
}

hw::Routine ShardCleanup::Remove(float seconds) {
    co_await hw::Wait(seconds);
    world().Destroy(gameObject());
}

HW_REGISTER_COMPONENT(ShardCleanup) {}

}  // namespace ward
