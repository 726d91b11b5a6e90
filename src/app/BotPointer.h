#pragma once
#include <string>

namespace hw {

class GameObject;
class World;

// The headset menu's 3D buttons as the bot reaches them: the controller's ray (the headset
// pointer's, from the view through the pointer) has to rest on a button, lighting it up,
// before the trigger means anything.
struct BotPointer {
    // A button in the world (no screen rectangle), for a headset pointer to aim at.
    static bool IsWorldButton(const GameObject& object);
    // The button a person presses for it: itself, or while it is hidden a shown sibling
    // button in its very place (a slot's "New" and "Load", one shown at a time).
    static GameObject& InItsPlace(GameObject& button);
    // Empty while the headset pointer rests on the button; else what keeps it off:
    // "the ray meets HeadsetMenu/Cover first", "it is 25 m away, beyond the ray's 20 m".
    static std::string Blocked(World& world, const GameObject& button);
};

}  // namespace hw
