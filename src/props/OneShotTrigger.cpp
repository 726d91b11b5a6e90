#include "props/OneShotTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace ward {

bool OneShotTrigger::Fire(hw::Behaviour& trigger, const hw::Collider& other) {
    if (other.gameObject().name() != kPlayerCollider) return false;
    // The volume that reported, if the object has solid colliders as well.
    hw::Collider* own = nullptr;
    for (hw::Collider* c : trigger.gameObject().GetComponents<hw::Collider>())
        if (!own || (c->isTrigger() && !own->isTrigger())) own = c;
    if (own) own->SetEnabled(false);
    return true;
}

}  // namespace ward
