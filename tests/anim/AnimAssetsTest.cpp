/*
 * Checks the game's own animation files and the code that reads them. The shipped controllers and
 * motions must load and hold the states the game plays, and the garage door is run through a full
 * opening and closing. Broken texts must be refused: parsing then gives null and leaves the reason
 * in `err`. The last tests pass component fields through a scene and the type registry, and run
 * the validator over small folders of good, broken and absent assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Validator.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"
#include "support/Probe.h"

namespace hw {
namespace {

// Lists the .json files of one asset folder in the source tree by stem, so "garage_door.json"
// gives "garage_door". Directory order is unspecified, and the sort makes a run repeatable. A
// missing folder throws, since the iterator is built without an error code.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& e :
         std::filesystem::directory_iterator(std::string(HW_SOURCE_DIR) + "/assets/" + folder))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AnimAssets, TheGamesControllersAndMotionsLoadWithTheStatesItPlays) {
    World world(test::TestOptions());
    std::string err;
    // The folder is listed rather than a fixed set of names, so a new motion is checked without a
    // change here.
    for (const std::string& name : Names("motions"))
        EXPECT_NE(world.assets().Get<AnimationClip>(world, name, err), nullptr) << err;
    std::map<std::string, std::shared_ptr<AnimatorController>> controllers;
    for (const std::string& name : Names("animators")) {
        controllers[name] = world.assets().Get<AnimatorController>(world, name, err);
        EXPECT_NE(controllers[name], nullptr) << err;
    }
    // Spell each state as its controller does: the zombie has "idle" where the hand has "Idle".
    const std::map<std::string, std::vector<std::string>> needed = {
        {"zombie",
         {"idle", "walk", "run", "attack1", "attack2", "attack3", "shout", "hit1", "hit2", "hit3",
          "death1", "death2", "death3", "dead"}},
        {"hand",
         {"Idle", "Motion", "Hand_Push", "Hand_Grab", "Hand_Look", "Hand_Show", "Hand_Press",
          "Hand_Hold", "Hand_Idle", "Hand_Reload", "Hand_Shoot1", "Hand_Shoot2", "Hand_Shoot3"}},
        {"player_body", {"Idle", "Motion", "CamDeath"}},
        {"player_camera", {"Idle", "Motion"}},
        {"garage_door", {"closed", "opening", "open", "closing"}},
        {"door", {"closed", "opening", "open", "closing"}},
    };
    for (const auto& [name, states] : needed) {
        // Indexing the map adds a null entry for a controller that has no file, so a missing one
        // fails here. The ASSERT stops the test before that null is followed.
        ASSERT_TRUE(controllers[name]) << name;
        for (const std::string& s : states)
            EXPECT_GE(controllers[name]->FindState(s), 0) << name << " lacks " << s;
    }
    auto walk = controllers["zombie"]
                    ->states()[static_cast<size_t>(controllers["zombie"]->FindState("walk"))];
    EXPECT_GT(walk.velocity.z, 0);  // the enemy moves only by its walk's root motion
    // The flag that the next test sets to work the door.
    EXPECT_GE(controllers["garage_door"]->FindParameter("openDoor"), 0);
}

TEST(AnimAssets, TheGarageDoorOpensAndClosesOnItsFlag) {
    World world(test::TestOptions());
    GameObject& door = world.CreateGameObject("Garage");
    // The door's tracks find the part they move by its path below the animator, so this child has
    // to bear the name they use.
    Transform& panel = world.CreateGameObject("Panel", &door.transform()).transform();
    auto& animator = door.AddComponent<Animator>();
    std::string err;
    animator.controller = world.assets().Get<AnimatorController>(world, "garage_door", err);
    // Ten frames with the flag unset show that the door does not leave "closed" by itself.
    world.Steps(10);
    EXPECT_EQ(animator.currentState(), "closed");
    animator.SetBool("openDoor", true);
    // 180 steps, three seconds at 60 a second, leave time to pass through "opening" and arrive in
    // "open".
    world.Steps(60 * 3);
    EXPECT_EQ(animator.currentState(), "open");
    EXPECT_GT(panel.localPosition().y, 2);
    animator.SetBool("openDoor", false);
    world.Steps(60 * 3);
    EXPECT_EQ(animator.currentState(), "closed");
    EXPECT_NEAR(panel.localPosition().y, 0, 1e-4);
}

TEST(AnimAssets, BrokenFilesAreRefusedWithAReason) {
    World world(test::TestOptions());
    // Each pair holds a broken text and a piece of the message it must cause, so the wording
    // around that piece may change. Each text breaks one rule only, to leave no doubt which one
    // refused it. The transition to the unknown state "b", for instance, has an "exitTime", or it
    // could be refused for lacking a condition instead.
    const std::pair<const char*, const char*> controllers[] = {
        {R"({ "states": [] })", "at least one state"},
        {R"({ "states": [ { "length": 1 } ] })", "needs a \"name\""},
        {R"({ "states": [ { "name": "a" }, { "name": "a" } ] })", "named twice"},
        {R"({ "states": [ { "name": "a", "length": 0 } ] })",
         "\"length\" must be a number above 0"},
        {R"({ "states": [ { "name": "a", "speeed": 1 } ] })", "unknown key \"speeed\""},
        {R"({ "states": [ { "name": "a", "motion": "nowhere" } ] })", "motion:"},
        {R"({ "states": [ { "name": "a", "motion": "../scenes/Sandbox" } ] })", "not a valid"},
        {R"({ "states": [ { "name": "a" } ], "default": "b" })", "\"default\""},
        {R"({ "states": [ { "name": "a" } ], "transitions": [ { "from": "a", "to": "b", "exitTime": 1 } ] })",
         "\"to\""},
        {R"({ "states": [ { "name": "a" } ], "transitions": [ { "from": "a", "to": "a", "when": { "x": true } } ] })",
         "unknown parameter \"x\""},
        {R"({ "parameters": { "go": "trigger" }, "states": [ { "name": "a" } ],
              "transitions": [ { "from": "any", "to": "a", "when": { "go": false } } ] })",
         "true (a trigger)"},
        {R"({ "states": [ { "name": "a" } ], "transitions": [ { "from": "a", "to": "a" } ] })",
         "needs a \"when\" or an \"exitTime\""},
        {R"({ "parameters": { "p": "float" }, "states": [ { "name": "a" } ] })",
         "\"bool\" or \"trigger\""},
    };
    for (auto [text, message] : controllers) {
        std::string err;
        EXPECT_EQ(AnimatorController::Parse(world, "bad", Json::parse(text), "bad.json", err),
                  nullptr)
            << text;
        EXPECT_NE(err.find(message), std::string::npos) << text << "\n  " << err;
        // The message must open with the file name given to Parse, so that its reader knows which
        // asset to mend.
        EXPECT_TRUE(err.starts_with("bad.json")) << err;
    }
    // The same for motions. The first has a key at 1 followed by one at 0.5, so time runs
    // backwards, and the second gives a rotation two numbers where three are needed.
    const std::pair<const char*, const char*> motions[] = {
        {R"({ "tracks": [ { "path": "A", "position": [[1, [0, 0, 0]], [0.5, [1, 1, 1]]] } ] })",
         "in order"},
        {R"({ "tracks": [ { "path": "A", "rotation": [[0, [0, 0]]] } ] })", "[time, [x, y, z]]"},
        {R"({ "tracks": [ { "path": "A", "position": [] } ] })", "a list of"},
        {R"({ "tracks": [ { "path": "A", "spin": [] } ] })", "unknown key \"spin\""},
        {R"({ "length": -1, "tracks": [] })", "above 0"},
    };
    for (auto [text, message] : motions) {
        std::string err;
        EXPECT_EQ(AnimationClip::Parse("bad", Json::parse(text), "bad.json", err), nullptr) << text;
        EXPECT_NE(err.find(message), std::string::npos) << text << "\n  " << err;
    }
}

// Each component written in a scene file reads back the same through the registry.
TEST(AnimAssets, AnimatorAndPlayerFieldsReadFromASceneAndBack) {
    World world(test::TestOptions());
    const Json components[] = {
        {{"type", "Animator"},
         {"controller", "anim:garage_door"},
         {"speed", 0.5},
         {"applyRootMotion", true},
         {"enabled", false}},
        {{"type", "AnimationPlayer"},
         {"clips", {"motion:door_open", "motion:door_close"}},
         {"clip", "motion:door_handle"},
         {"playAutomatically", false}},
    };
    // Each component goes on an object named after its type, which is how the loop below finds it
    // again. The children give the animations parts to move, such as the garage door's "Panel".
    Json objects = Json::array();
    for (const Json& c : components)
        objects.push_back({{"name", c["type"]},
                           {"components", {c}},
                           {"children", {{{"name", "Panel"}}, {{"name", "Handle"}}}}});
    Json scene = {{"scene", "AnimFields"}, {"objects", objects}};
    // Loading answers with an empty string on success and with the error text otherwise.
    ASSERT_EQ(world.LoadSceneNow(test::WriteTempFile("anim-fields.json", scene.dump())), "");
    for (const Json& c : components) {
        const TypeInfo* type = TypeRegistry::Instance().Find(c["type"].get<std::string>());
        ASSERT_NE(type, nullptr);
        Component* comp = type->FindOn(*world.Find(c["type"].get<std::string>()));
        ASSERT_NE(comp, nullptr);
        for (auto& [name, value] : c.items()) {
            // "type" chooses the component and is not one of its fields.
            if (name == "type") continue;
            const FieldInfo* f = type->FindField(name);
            ASSERT_NE(f, nullptr) << name;
            // The expected value is the very JSON the scene was made from, so an asset must be
            // written back with its prefix, as "anim:garage_door" and not "garage_door".
            EXPECT_EQ(f->write(*comp), value) << c["type"] << "." << name;
        }
    }
    // The first object is the Animator's. With one value spoilt in a scene that has just loaded,
    // the error can only come from that field, and must name it.
    scene["objects"][0]["components"][0]["controller"] = "anim:no_such_controller";
    std::string err = world.LoadSceneNow(test::WriteTempFile("anim-bad.json", scene.dump()));
    EXPECT_NE(err.find("Animator.controller"), std::string::npos) << err;
}

TEST(AnimAssets, TheValidatorChecksControllersAndMotionsNoSceneUses) {
    auto assets = std::filesystem::temp_directory_path() / "hw-anim-validate";
    // The folder has a fixed name, so what an earlier run left there is deleted first.
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "animators");
    std::filesystem::create_directories(assets / "motions");
    std::ofstream(assets / "animators" / "fine.json") << R"({ "states": [ { "name": "a" } ] })";
    // This one is whole JSON with a misspelt key, while "cut.json" below breaks off in the middle,
    // so the validator meets both a wrong content and an unreadable text.
    std::ofstream(assets / "animators" / "typo.json") << R"({ "states": [ { "nmae": "a" } ] })";
    std::ofstream(assets / "motions" / "cut.json") << R"({ "tracks": [ { "path": "A", )";
    const std::vector<std::string> errors = Validator::CheckAll(assets.string());
    // Three files give two errors, so "fine.json" adds none. The ASSERT keeps the indexes below in
    // range, and the order is checked too: animators come before motions.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("typo.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("cut.json"), std::string::npos) << errors[1];
}

TEST(AnimAssets, TheValidatorFailsWhereItFindsNothingToCheck) {
    // An empty list means success, so a folder with nothing to check has to give an error of its
    // own. The first path does not exist; the second does, but is no asset folder.
    for (const char* dir : {"/nonexistent/hollow-ward-assets", "/tmp"}) {
        const std::vector<std::string> errors = Validator::CheckAll(dir);
        ASSERT_EQ(errors.size(), 1u) << dir;
        EXPECT_NE(errors[0].find("no asset files to validate"), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace hw
