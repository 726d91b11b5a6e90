#pragma once
#include "platform/math/Vector3.h"

namespace hw {

class GameObject;
class World;

// What the bot sees of the level: what the reticle rests on, where to look on a thing and
// where to stand to reach it.
struct BotSight {
    // The thing under the reticle (the interaction controller's focus), or null.
    static GameObject* Seen(World& world);
    // The focus is the target, a part of it, or what it is part of.
    static bool Sees(World& world, const GameObject& target);
    // A door leaf that is shut: the one thing in the way worth using.
    static bool ClosedDoor(const GameObject& object);
    // The middle of its first solid collider, else of any, else its position.
    static Vector3 AimPoint(const GameObject& object);
    // The floor below or beside a point, where a person stands to reach it.
    static Vector3 StandingPoint(Vector3 aim);
};

}  // namespace hw
