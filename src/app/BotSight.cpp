/*
 * Finds what the reticle rests on and where to look or stand, reading the focus the interaction
 * controller last recorded instead of casting a ray of its own.
 */
#include "app/BotSight.h"

#include "interaction/Interactions.h"
#include "interaction/objDoor.h"
#include "platform/core/World.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"

namespace hw {

GameObject* BotSight::Seen(World& world) {
    auto* interactions = world.FindObjectOfType<ward::Interactions>();
    return interactions ? interactions->lastRecognized.get() : nullptr;
}

bool BotSight::Sees(World& world, const GameObject& target) {
    GameObject* seen = Seen(world);
    if (!seen) return false;
    // Both directions count: focus on a handle matches its door, and focus on the door matches its
    // handle.
    return seen->transform().IsChildOf(target.transform()) ||
           target.transform().IsChildOf(seen->transform());
}

bool BotSight::ClosedDoor(const GameObject& object) {
    auto* door = object.GetComponentInParent<ward::objDoor>();
    return door && door->doorStatus == 0;
}

Vector3 BotSight::AimPoint(const GameObject& object) {
    const Collider* trigger = nullptr;
    for (const Collider* c : object.GetComponentsInChildren<Collider>()) {
        if (!c->enabled()) continue;
        if (!c->isTrigger()) return c->transform().TransformPoint(c->shape().center);
        // Only the first enabled trigger is kept, as a fallback; the loop goes on in case a solid
        // collider follows.
        if (!trigger) trigger = c;
    }
    if (trigger) return trigger->transform().TransformPoint(trigger->shape().center);
    return object.transform().position();
}

Vector3 BotSight::StandingPoint(Vector3 aim) {
    NavHit hit;
    // When no mesh point is found within the 2.5 limit, the aim itself is returned, height
    // included.
    if (Navigation::SamplePosition(aim, 2.5f, hit)) return hit.position;
    return aim;
}

}  // namespace hw
