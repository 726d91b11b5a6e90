/*
 * Finds the tagged tray and searches or counts its direct children; callers pass the tray back in,
 * and a null one gives no item and is not busy.
 */
#include "interaction/ItemTray.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace ward {

hw::Transform* ItemTray::Find() {
    hw::GameObject* tray = hw::GameObject::FindWithTag("ItemTray");
    return tray ? &tray->transform() : nullptr;
}

hw::Transform* ItemTray::Item(const hw::Transform* tray, std::string_view itemName) {
    if (!tray) return nullptr;
    for (hw::Transform* child : tray->children())
        if (child->gameObject().name() == itemName) return child;
    return nullptr;
}

bool ItemTray::Busy(const hw::Transform* tray) {
    return tray && tray->childCount() > 0;
}

}  // namespace ward
