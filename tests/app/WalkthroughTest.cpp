/*
 * Checks the reading of walkthrough files: JSON that names a level and lists goals, each with one
 * action, an ending and a time limit. The first two tests hand parsed JSON straight to
 * Walkthrough::Parse, which fills the Walkthrough it is given and returns an error text, empty on
 * success. The last two write real files under the system's temp folder and go through
 * Walkthrough::Load and Validator::CheckAll. Messages are compared whole or by the part that names
 * the file and field, so a new wording in the parser has to be followed here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Validator.h"
#include "app/Walkthrough.h"

namespace hw {
namespace {

using Json = nlohmann::json;

// Keeps only the message of a parse and drops the Walkthrough. Json::parse throws on malformed
// text, so each case must be valid JSON that is wrong only in its meaning. The file name passed
// here is the one that opens every expected message.
std::string ParseError(const char* text) {
    Walkthrough w;
    return Walkthrough::Parse(Json::parse(text), "L.walk.json", w);
}

TEST(Walkthrough, ReadsEveryGoalWithItsEnding) {
    Walkthrough w;
    // Between them the goals use all eight actions and all nine endings. The walk to a point, the
    // take and the shoot leave "until" out and get their action's own ending (near, taken, dead),
    // while a wait carries its ending inside "wait".
    ASSERT_EQ(Walkthrough::Parse(Json::parse(R"({ "level": "Level_2", "goals": [
        { "walk": [1.5, 0, -4], "limit": 20 },
        { "walk": "Objects/Bed", "until": { "near": 1.2 }, "limit": 20 },
        { "look": "Objects/Window", "until": { "stage": 7 }, "limit": 10 },
        { "use": "Objects/Door", "until": { "field": ["Objects/Door", "objDoor.doorStatus", 1] }, "limit": 5 },
        { "take": "Objects/Key", "limit": 8 },
        { "shoot": "Objects/Zombie_1", "limit": 15 },
        { "wait": { "log": "Saved!" }, "limit": 3 },
        { "press": "Canvas/Retry", "until": { "scene": "Level_2" }, "limit": 5 },
        { "wait": { "seconds": 2.5 }, "limit": 3, "modes": ["touch", "vr-gamepad"] },
        { "key": "JoystickButton11", "until": { "log": "up" }, "limit": 2 },
        { "wait": { "nextScene": true }, "limit": 20 } ] })"),
                                 "L.walk.json", w),
              "");
    EXPECT_EQ(w.level, "Level_2");
    // A wrong count stops the test here, because the loop below indexes `expected` by goal and a
    // longer list would read past its end.
    ASSERT_EQ(w.goals.size(), 11u);
    using G = WalkGoal::Kind;
    using E = GoalEnd::Kind;
    // One row per goal in file order: action, ending, and the text of Describe(). Numbers print in
    // their shortest form, so 1.5 keeps its fraction and -4 gets none.
    const std::tuple<G, E, const char*> expected[] = {
        {G::Walk, E::Near, "walk to [1.5, 0, -4]"},
        {G::Walk, E::Near, "walk to Objects/Bed"},
        {G::Look, E::Stage, "look Objects/Window"},
        {G::Use, E::Field, "use Objects/Door"},
        {G::Take, E::Taken, "take Objects/Key"},
        {G::Shoot, E::Dead, "shoot Objects/Zombie_1"},
        {G::Wait, E::Log, "wait for Saved!"},
        {G::Press, E::Scene, "press Canvas/Retry"},
        {G::Wait, E::Seconds, "wait for 2.5 s"},
        {G::Key, E::Log, "key JoystickButton11"},
        {G::Wait, E::NextScene, "wait for the next scene"},
    };
    for (size_t i = 0; i < w.goals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.goals[i].kind, std::get<0>(expected[i]));
        EXPECT_EQ(w.goals[i].end.kind, std::get<1>(expected[i]));
        EXPECT_EQ(w.goals[i].Describe(), std::get<2>(expected[i]));
        // Goals count from 1, as in the "goal 1" of the error messages, so index 0 has number 1.
        EXPECT_EQ(w.goals[i].number, static_cast<int>(i) + 1);
    }
    EXPECT_FLOAT_EQ(w.goals[0].end.number, 0.5f);  // arrival by default
    // The one `number` field serves several endings: a distance for near, the stage for stage,
    // which is why stage 7 is read back as a float.
    EXPECT_FLOAT_EQ(w.goals[1].end.number, 1.2f);
    EXPECT_FLOAT_EQ(w.goals[2].end.number, 7.0f);
    // The three parts of a field ending land in `text`, `member` and `value`. The value stays
    // JSON, so it can be compared with a number without first choosing a C++ type.
    EXPECT_EQ(w.goals[3].end.text, "Objects/Door");
    EXPECT_EQ(w.goals[3].end.member, "objDoor.doorStatus");
    EXPECT_EQ(w.goals[3].end.value, Json(1));
    EXPECT_FLOAT_EQ(w.goals[5].limit, 15.0f);
    // Every mode plays a goal unless it names its modes.
    for (int mode = 0; mode < 6; ++mode) {
        EXPECT_TRUE(w.goals[0].PlayedIn(mode));
        // A mode's index is its place in the list that the "modes" error prints, starting at
        // developer = 0, so "touch" is 1 and "vr-gamepad" is 4.
        EXPECT_EQ(w.goals[8].PlayedIn(mode), mode == 1 || mode == 4) << mode;
    }
}

// Every mistake names the file, the goal and the field, so that a level's author finds it.
TEST(Walkthrough, BadInputNamesFileGoalAndField) {
    // Some cases also pin down which message wins: "speed" is reported although the goals list is
    // empty too. The two actions come out as "use" and "walk", the sorted key order of
    // nlohmann::json and not the order in the text. Stage 4294967297 is 2^32 + 1, which would turn
    // into a valid stage 1 if it were cut to 32 bits before the range check.
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "L.walk.json: is not a JSON object"},
        {R"({ "goals": [] , "level": "L"})", "L.walk.json: goals: needs a list of goals"},
        {R"({ "goals": [{ "wait": { "stage": 1 }, "limit": 1 }] })",
         "L.walk.json: level: needs the scene name"},
        {R"({ "level": "L", "goals": [], "speed": 2 })", "L.walk.json: unknown field \"speed\""},
        {R"({ "level": "L", "goals": [7] })", "L.walk.json: goal 1: is not an object"},
        {R"({ "level": "L", "goals": [{ "limit": 3 }] })",
         "L.walk.json: goal 1: needs an action: walk, look, use, wait, shoot, take, press or key"},
        {R"({ "level": "L", "goals": [{ "key": "Hyper", "until": { "stage": 2 }, "limit": 3 }] })",
         "L.walk.json: goal 1: key: needs a key name (\"E\", \"JoystickButton11\")"},
        {R"({ "level": "L", "goals": [{ "walk": [0, 0, 0], "use": "A", "limit": 3 }] })",
         "L.walk.json: goal 1: has two actions, \"use\" and \"walk\""},
        {R"({ "level": "L", "goals": [{ "walk": [0, 0, 0], "limit": 3, "run": true }] })",
         "L.walk.json: goal 1: unknown field \"run\""},
        {R"({ "level": "L", "goals": [{ "walk": [0, 0], "limit": 3 }] })",
         "L.walk.json: goal 1: walk: needs a point [x, y, z] or an object path"},
        {R"({ "level": "L", "goals": [{ "use": 4, "until": { "stage": 2 }, "limit": 3 }] })",
         "L.walk.json: goal 1: use: needs an object path"},
        {R"({ "level": "L", "goals": [{ "walk": [0, 0, 0], "limit": 3 }, { "use": "A", "limit": 3 }] })",
         "L.walk.json: goal 2: until: \"use\" needs to say what ends it"},
        {R"({ "level": "L", "goals": [{ "look": "A", "until": { "stge": 2 }, "limit": 3 }] })",
         "L.walk.json: goal 1: until: unknown ending \"stge\""},
        {R"({ "level": "L", "goals": [{ "look": "A", "until": { "stage": 2, "log": "x" }, "limit": 3 }] })",
         "L.walk.json: goal 1: until: needs one ending: stage, log, field, near, taken, dead, "
         "scene, nextScene or seconds"},
        {R"({ "level": "L", "goals": [{ "look": "A", "until": { "stage": 4294967297 }, "limit": 3 }] })",
         "L.walk.json: goal 1: until: stage: needs a stage number from 1 to 999"},
        {R"({ "level": "L", "goals": [{ "use": "A", "until": { "field": ["A", "doorStatus", 1] }, "limit": 3 }] })",
         "L.walk.json: goal 1: until: field: needs [PATH, \"Type.field\", VALUE]"},
        {R"({ "level": "L", "goals": [{ "use": "A", "until": { "near": 1 }, "limit": 3 }] })",
         "L.walk.json: goal 1: until: near ends only a walk"},
        {R"({ "level": "L", "goals": [{ "take": "A", "until": { "taken": false }, "limit": 3 }] })",
         "L.walk.json: goal 1: until: taken: can only be true"},
        {R"({ "level": "L", "goals": [{ "wait": { "stage": 3 }, "until": { "stage": 3 }, "limit": 3 }] })",
         "L.walk.json: goal 1: until: a wait says what ends it in \"wait\""},
        {R"({ "level": "L", "goals": [{ "wait": { "seconds": -1 }, "limit": 3 }] })",
         "L.walk.json: goal 1: wait: seconds: needs seconds above 0"},
        {R"({ "level": "L", "goals": [{ "take": "A", "limit": 3, "modes": ["vr", "cardboard"] }] })",
         "L.walk.json: goal 1: modes: \"cardboard\" is not a mode; needs a list of modes: "
         "developer, touch, vr, vr-touch, vr-gamepad, headset"},
        {R"({ "level": "L", "goals": [{ "take": "A", "limit": 3, "modes": [] }] })",
         "L.walk.json: goal 1: modes: needs a list of modes: developer, touch, vr, vr-touch, "
         "vr-gamepad, headset"},
        {R"({ "level": "L", "goals": [{ "take": "A" }] })",
         "L.walk.json: goal 1: limit: needs the seconds the goal may take"},
        {R"({ "level": "L", "goals": [{ "take": "A", "limit": 0 }] })",
         "L.walk.json: goal 1: limit: needs seconds above 0, at most 3600"},
        {R"({ "level": "L", "goals": [{ "take": "A", "limit": 1e9 }] })",
         "L.walk.json: goal 1: limit: needs seconds above 0, at most 3600"},
    };
    // ParseError returns a std::string, so the comparison is by characters and not by pointer. The
    // JSON is printed on failure to tell which case it was.
    for (auto [text, expected] : cases) EXPECT_EQ(ParseError(text), expected) << text;
}

TEST(Walkthrough, FileBesideItsScene) {
    EXPECT_EQ(Walkthrough::PathFor("assets/scenes/Level_3.json"),
              "assets/scenes/Level_3.walk.json");
    const auto dir = std::filesystem::temp_directory_path() / "hw_walkthrough_test";
    std::filesystem::create_directories(dir);
    Walkthrough w;
    EXPECT_NE(Walkthrough::Load((dir / "missing.walk.json").string(), w), "");
    // The text ends after the colon, so it is not JSON at all: Load has to turn that into a
    // message, as an escaping exception would fail the test. The temporary stream closes at the
    // end of the statement, so the file is complete before Load opens it.
    std::ofstream(dir / "bad.walk.json") << "{ \"level\": ";
    const std::string err = Walkthrough::Load((dir / "bad.walk.json").string(), w);
    EXPECT_NE(err.find("bad.walk.json"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

// --validate reads walkthroughs as walkthroughs, not as scenes, and checks they name their level.
TEST(Walkthrough, ValidatorChecksThemBesideTheScenes) {
    const auto dir = std::filesystem::temp_directory_path() / "hw_walkthrough_validate";
    // A failed ASSERT leaves the test before the clean-up at its end. Without this line an
    // Other.walk.json left from such a run would add errors to the first check, which expects
    // none.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/Tiny.json") << R"({ "scene": "Tiny", "objects": [] })";
    std::ofstream(dir / "scenes/Tiny.walk.json")
        << R"({ "level": "Tiny", "goals": [{ "wait": { "seconds": 1 }, "limit": 2 }] })";
    EXPECT_TRUE(Validator::CheckAll(dir.string()).empty());
    // This file has two mistakes, no limit and a level that is not its own name, yet one error is
    // expected: a walkthrough that does not parse is not checked for its level as well.
    std::ofstream(dir / "scenes/Other.walk.json")
        << R"({ "level": "Tiny", "goals": [{ "wait": { "seconds": 1 } }] })";
    auto errors = Validator::CheckAll(dir.string());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Other.walk.json: goal 1: limit"), std::string::npos) << errors[0];
    // Opening the stream again empties the file first. With the limit in place the goals parse,
    // and the mismatch of the level comes to light.
    std::ofstream(dir / "scenes/Other.walk.json")
        << R"({ "level": "Tiny", "goals": [{ "wait": { "seconds": 1 }, "limit": 2 }] })";
    errors = Validator::CheckAll(dir.string());
    ASSERT_EQ(errors.size(), 1u);
    // The expected level comes from the file name without ".walk.json", here "Other".
    EXPECT_NE(errors[0].find("Other.walk.json: level: \"Tiny\" is not \"Other\""),
              std::string::npos)
        << errors[0];
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hw
