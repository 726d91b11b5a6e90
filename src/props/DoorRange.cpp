/*
 * Tracks which player colliders overlap the volume and mirrors that as playerInRange on the doors
 * it resolves. Enter and exit events edit one shared list, and the flag drops only when that list
 * empties or the component is disabled.
 */
#include "props/DoorRange.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "props/Door.h"
#include "props/GarageDoor.h"

namespace ward {

bool DoorRange::IsPlayer(const hw::Collider& c) {
    return c.transform().root().gameObject().CompareTag(kPlayerTag);
}

void DoorRange::OnTriggerEnter(hw::Collider& other) {
    if (!IsPlayer(other)) return;
    if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end())
        inside_.emplace_back(other);
    Tell(true);
}

void DoorRange::OnTriggerExit(hw::Collider& other) {
    // Entries whose collider is gone are dropped too; left in, they would keep the list from
    // emptying and the flag set.
    std::erase_if(inside_, [&](const hw::Ref<hw::Collider>& c) { return !c || c == &other; });
    if (inside_.empty()) Tell(false);
}

void DoorRange::OnDisable() {
    inside_.clear();
    Tell(false);
}

void DoorRange::Tell(bool inRange) {
    auto* doorDoor = door ? door->GetComponent<Door>() : GetComponentInParent<Door>();
    auto* garage = door ? door->GetComponent<GarageDoor>() : GetComponentInParent<GarageDoor>();
    if (doorDoor) doorDoor->playerInRange = inRange;
    if (garage) garage->playerInRange = inRange;
}

HW_REGISTER_COMPONENT(DoorRange) {
    t.Field("door", &DoorRange::door);
}

}  // namespace ward
