#pragma once

namespace hw {
class GameObject;
}

namespace ward {

// The layers the item kinds move things to while they are held, placed or dropped.
struct LayerChange {
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr int kDroppedPickups = 12;

    // The object and all its descendants.
    static void SetTree(hw::GameObject& go, int layer);
    // The object and its direct children.
    static void SetWithChildren(hw::GameObject& go, int layer);
};

}  // namespace ward
