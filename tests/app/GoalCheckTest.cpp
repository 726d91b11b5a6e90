/*
 * Checks how GoalCheck judges a walkthrough goal against a live World, both as a yes or no from
 * Holds and as the sentence Missing gives for an unmet goal. SetUp writes a small scene to a
 * temporary folder, loads it and adds two log lines, so stage, log, field and object goals all
 * have something to be compared with. Goal() turns JSON text into a WalkGoal through the real
 * parser, and Context() supplies the player's position and the target object. No time is
 * simulated: each check looks at the level as it stands.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/GoalCheck.h"
#include "platform/core/World.h"
#include "support/TempFolder.h"

namespace hw {
namespace {

using Json = nlohmann::json;

// A level at stage 3 with a thing in the inventory, one on a table and one switched off.
class GoalCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto file = dir_.path() / "Yard.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the load below reads it.
        std::ofstream(file) << R"({ "scene": "Yard", "objects": [
            { "name": "Management", "components": [ { "type": "Management", "Stage": 3 } ] },
            { "name": "Tray", "tag": "ItemTray", "children": [ { "name": "Key" } ] },
            { "name": "Table", "children": [ { "name": "Cup" } ] },
            { "name": "Off", "active": false },
            { "name": "Lamp", "components": [ { "type": "Light", "range": 4 } ] } ] })";
        ASSERT_EQ(world_.LoadSceneFileNow(file.string()), "");
        // The Log calls take no world, so the scope makes world_ the current one for them.
        World::Scope scope(world_);
        Log::Info("Go To Stage 2");
        Log::Diag("Saved!");  // the engine's diagnostics are no game log lines
    }

    // Wraps one goal in the smallest walkthrough that parses. A function that returns a value
    // cannot use ASSERT_EQ, so a parse error is recorded and the function goes on.
    WalkGoal Goal(const char* json) {
        Walkthrough w;
        EXPECT_EQ(Walkthrough::Parse(
                      Json::parse(std::string(R"({ "level": "Yard", "goals": [)") + json + "] }"),
                      "Yard.walk.json", w),
                  "");
        // After a failed parse the list may be empty, and a default goal avoids indexing into it.
        return w.goals.empty() ? WalkGoal() : w.goals[0];
    }

    GoalContext Context(const char* target = nullptr) {
        GoalContext c;
        // The walk cases are measured from here. For [1.3, 0, 1.3] the floor distance is about
        // 0.42 m, inside the 0.5 m allowed, and the 0.9 m of height does not count against it. [2,
        // 0.9, 1] is 1 m away, and [1, 5, 1] is straight above but 4.1 m higher.
        c.player = {1, 0.9f, 1};
        if (target) c.target = world_.Find(target);
        return c;
    }

    // Declared before world_, so the folder outlives the world that loaded its scene from it.
    test::TempFolder dir_;
    World world_;
};

TEST_F(GoalCheckTest, EndingsHoldOnlyWhenTheLevelShowsThem) {
    struct Case {
        const char* goal;
        const char* target;
        bool holds;
    };
    // Wait and walk cases need no target; take and shoot cases pass the object that the goal
    // names. Key counts as taken because its parent carries the ItemTray tag, while Cup lies under
    // a plain object.
    const Case cases[] = {
        {R"({ "wait": { "stage": 3 }, "limit": 1 })", nullptr, true},  // the stage now
        {R"({ "wait": { "stage": 2 }, "limit": 1 })", nullptr, true},  // passed on the way
        {R"({ "wait": { "stage": 4 }, "limit": 1 })", nullptr, false},
        {R"({ "wait": { "log": "Go To Stage 2" }, "limit": 1 })", nullptr, true},
        {R"({ "wait": { "log": "Saved!" }, "limit": 1 })", nullptr, false},
        {R"({ "wait": { "scene": "Yard" }, "limit": 1 })", nullptr, true},
        {R"({ "wait": { "scene": "Level_2" }, "limit": 1 })", nullptr, false},
        {R"({ "wait": { "field": ["Lamp", "Light.range", 4] }, "limit": 1 })", nullptr, true},
        {R"({ "wait": { "field": ["Lamp", "Light.range", 5] }, "limit": 1 })", nullptr, false},
        {R"({ "wait": { "field": ["Nowhere", "Light.range", 4] }, "limit": 1 })", nullptr, false},
        {R"({ "wait": { "field": ["Off", "GameObject.activeSelf", false] }, "limit": 1 })", nullptr,
         true},  // a panel hidden
        {R"({ "wait": { "field": ["Off", "GameObject.activeSelf", true] }, "limit": 1 })", nullptr,
         false},
        {R"({ "wait": { "field": ["Table/Cup", "GameObject.activeInHierarchy", true] }, "limit": 1 })",
         nullptr, true},
        {R"({ "walk": [1.3, 0, 1.3], "limit": 1 })", nullptr, true},  // across the floor
        {R"({ "walk": [2, 0.9, 1], "limit": 1 })", nullptr, false},
        {R"({ "walk": [1, 5, 1], "limit": 1 })", nullptr, false},  // a floor above
        {R"({ "take": "Tray/Key", "limit": 1 })", "Tray/Key", true},
        {R"({ "take": "Table/Cup", "limit": 1 })", "Table/Cup", false},
        {R"({ "take": "Off", "limit": 1 })", "Off", true},  // used up
        {R"({ "shoot": "Off", "limit": 1 })", "Off", true},
        {R"({ "shoot": "Table", "limit": 1 })", "Table", false},
    };
    for (const Case& c : cases) {
        const WalkGoal goal = Goal(c.goal);
        EXPECT_EQ(GoalCheck::Holds(world_, goal, Context(c.target)), c.holds) << c.goal;
    }
}

// What is missing is said with what the level shows instead.
TEST_F(GoalCheckTest, MissingSaysWhatWasFound) {
    // The limit is only quoted in the text: Missing returns at once, without waiting 9 s.
    EXPECT_EQ(
        GoalCheck::Missing(world_, Goal(R"({ "wait": { "stage": 4 }, "limit": 9 })"), Context()),
        "stage 4 not reached within 9 s (the stage is 3)");
    // The expected 5 is printed as the goal wrote it, while the range is read back as a
    // floating-point number and so prints as 4.0.
    EXPECT_EQ(
        GoalCheck::Missing(
            world_, Goal(R"({ "wait": { "field": ["Lamp", "Light.range", 5] }, "limit": 2 })"),
            Context()),
        "Lamp Light.range is not 5 within 2 s (found 4.0)");
    // A field that does not exist has no value to show, so the lookup error takes its place and
    // lists the fields that can be asked for.
    EXPECT_EQ(GoalCheck::Missing(
                  world_,
                  Goal(R"({ "wait": { "field": ["Off", "GameObject.shown", true] }, "limit": 2 })"),
                  Context()),
              "Off GameObject.shown is not true within 2 s (found GameObject has no field "
              "\"shown\" (activeSelf, activeInHierarchy))");
    // From x 1, z 1 to x 4, z 5 is 3 m by 4 m, hence 5 m. Counting the 0.9 m of height would give
    // about 5.08, so the distance is the one across the floor.
    EXPECT_EQ(GoalCheck::Missing(world_, Goal(R"({ "walk": [4, 0, 5], "limit": 3 })"), Context()),
              "not within 0.5 m within 3 s (still 5 m away)");
    EXPECT_EQ(GoalCheck::Missing(world_, Goal(R"({ "take": "Table/Cup", "limit": 3 })"), Context()),
              "Table/Cup not taken within 3 s");
}

}  // namespace
}  // namespace hw
