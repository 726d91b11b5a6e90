#include "props/Pickupable.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace ward {

// Static objects stay where the level put them.
void Pickupable::Start() {
    if (gameObject().isStatic()) world().Destroy(*this);
}

HW_REGISTER_COMPONENT(Pickupable) {}

}  // namespace ward
