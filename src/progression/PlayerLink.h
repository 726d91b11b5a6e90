#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hw {
class GameObject;
}

namespace ward {

// The progression's view of the player component on the rig: its set-up, eye and
// post-processing operations and its health, reached through the type registry by the
// component's registered name, so that progression does not depend on the player's code.
// Every call does nothing (or reads 0) when there is no player.
class PlayerLink {
public:
    PlayerLink() = default;
    // The player component of `rig`, if it has one.
    explicit PlayerLink(hw::GameObject* rig);
    // The player component of the scene object tagged "Playr".
    static PlayerLink OfTaggedRig();

    explicit operator bool() const { return static_cast<bool>(player_); }
    hw::Component* component() const { return player_.get(); }
    hw::GameObject* gameObject() const;

    // Calls a public operation without arguments ("InitControlsVR", "CloseEyes"...).
    void Call(std::string_view operation) const;
    int HP() const;
    void SetHP(int hp) const;

private:
    hw::Ref<hw::Component> player_;
};

}  // namespace ward
