#pragma once
#include <cstddef>
#include <string>

#include "app/Walkthrough.h"
#include "platform/core/Ref.h"

namespace hw {

class GameObject;
class World;

// What a goal's ending is judged against besides the World.
struct GoalContext {
    std::size_t logFrom = 0;  // the level's first log line
    double goalStart = 0;     // unscaled seconds
    Vector3 player;           // the player's position now
    Ref<GameObject> target;   // the goal's object, found when it began
};

// Whether a goal's ending holds, and what is missing when it does not (for the line that
// reports a goal not reached).
struct GoalCheck {
    static bool Holds(World& world, const WalkGoal& goal, const GoalContext& context);
    static std::string Missing(World& world, const WalkGoal& goal, const GoalContext& context);

    // The level has reached `stage`: its "Go To Stage N" line since the level began, or
    // the level manager's stage now.
    static bool StageReached(World& world, int stage, std::size_t logFrom);
    static int CurrentStage(World& world);  // -1 without a level manager
    // Distance across the floor.
    static float Flat(Vector3 a, Vector3 b);
};

}  // namespace hw
