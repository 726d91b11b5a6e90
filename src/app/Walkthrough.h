#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/JsonFile.h"
#include "platform/math/Vector3.h"

namespace hw {

// What ends a goal. Exactly one kind per goal.
struct GoalEnd {
    enum class Kind { Near, Stage, Log, Field, Taken, Dead, Scene, NextScene, Seconds };
    Kind kind = Kind::Near;
    float number = 0;    // Near: metres; Seconds: seconds; Stage: the stage number
    std::string text;    // Log: the line; Scene: its name; Field: the object path
    std::string member;  // Field: "Type.field"
    Json value;          // Field: the value it must hold
};

// One step of a level's walkthrough: what the player does and what ends it, within a time
// limit of unscaled seconds.
struct WalkGoal {
    enum class Kind { Walk, Look, Use, Wait, Shoot, Take, Press, Key };
    Kind kind = Kind::Walk;
    std::string target;            // an object path (for Walk when no point is given)
    std::optional<Vector3> point;  // Walk: a point in the level
    GoalEnd end;
    float limit = 0;
    int number = 0;               // 1-based, for messages
    unsigned modes = kEveryMode;  // bit n: played in input mode n (0 developer .. 5 headset)

    static constexpr unsigned kEveryMode = 0x3f;
    bool PlayedIn(int inputMode) const { return (modes >> inputMode) & 1u; }

    // "walk to [1, 0, 2]", "use Objects/Radio", ...
    std::string Describe() const;
};

// The ordered goals a player reaches to finish a level (assets/scenes/LEVEL.walk.json):
//   { "level": "Level_2", "goals": [
//       { "walk": [1.5, 0, -4], "limit": 20 },
//       { "use": "Objects/Radio", "until": { "stage": 8 }, "limit": 10 },
//       { "wait": { "stage": 9 }, "limit": 30 } ] }
// See the README for every goal and ending.
struct Walkthrough {
    std::string level;
    std::vector<WalkGoal> goals;

    // Errors name the file, the goal (by number) and the field.
    static std::string Load(const std::string& path, Walkthrough& out);
    static std::string Parse(const Json& doc, const std::string& source, Walkthrough& out);
    // The file beside a scene file: "x/Level_1.json" -> "x/Level_1.walk.json".
    static std::string PathFor(const std::string& scenePath);

    // Most a level's goal may take; beyond that a walkthrough is wrong, not patient.
    static constexpr float kMaxLimit = 3600;
};

}  // namespace hw
