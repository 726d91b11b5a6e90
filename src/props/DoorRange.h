#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class GameObject;
}

namespace ward {

// A trigger volume by a keyboard door (`Door`, `GarageDoor`): the door answers the key
// only while the player is inside.
class DoorRange : public hw::Behaviour {
public:
    static constexpr const char* kPlayerTag = "Playr";

    // The door's object; unset: the nearest door on this object or above it.
    hw::Ref<hw::GameObject> door;

    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;
    void OnDisable() override;

    bool playerInside() const { return !inside_.empty(); }

private:
    static bool IsPlayer(const hw::Collider& c);
    void Tell(bool inRange);

    // The player's colliders inside (the capsule and whatever rides on it).
    std::vector<hw::Ref<hw::Collider>> inside_;
};

}  // namespace ward
