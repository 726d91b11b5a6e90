#pragma once
#include <string_view>

namespace hw {
class Transform;
}

namespace ward {

// The inventory holder (tagged "ItemTray"): an item is owned while it is a direct child.
struct ItemTray {
    static hw::Transform* Find();
    // The direct child named `itemName`, or null (also without a tray).
    static hw::Transform* Item(const hw::Transform* tray, std::string_view itemName);
    static bool Busy(const hw::Transform* tray);
};

}  // namespace ward
