#pragma once
#include <string_view>

namespace hw {
class Collider;
class Behaviour;
}  // namespace hw

namespace ward {

// What the one-shot sound triggers share: they answer the player's collider once.
struct OneShotTrigger {
    static constexpr std::string_view kPlayerCollider = "_FPSPlayer";

    // True, with the trigger's own collider switched off, when `other` is the player's.
    static bool Fire(hw::Behaviour& trigger, const hw::Collider& other);
};

}  // namespace ward
