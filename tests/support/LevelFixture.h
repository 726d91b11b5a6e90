#pragma once
// A stand-in player component and a small level scene for the progression tests.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/storage/SaveStore.h"
#include "progression/Settings.h"
#include "progression/Stages.h"
#include "support/FastStorage.h"
#include "support/TempFolder.h"

namespace ward {

// The stage director's private service routines, for the tests that drive them.
struct StagesTestAccess {
    static hw::Routine LoadLevel(Stages& s, std::string name) {
        return s.LoadLevel(std::move(name));
    }
    static hw::Routine FadeAudioListener(Stages& s, bool enable, float time) {
        return s.FadeAudioListener(enable, time);
    }
};

}  // namespace ward

namespace ward::test {

// Answers to the registered name "Player" and records which of its operations were called.
class Player : public hw::Behaviour {
public:
    int HP = 100;
    std::vector<std::string> calls;
    void Note(const char* what) { calls.push_back(what); }
#define WARD_TEST_PLAYER_OP(name) \
    void name() {                 \
        Note(#name);              \
    }
    WARD_TEST_PLAYER_OP(InitControlsDeveloper)
    WARD_TEST_PLAYER_OP(InitControlsTouchscreen)
    WARD_TEST_PLAYER_OP(InitControlsVR)
    WARD_TEST_PLAYER_OP(InitControlsVRTouch)
    WARD_TEST_PLAYER_OP(InitControlsVRGamepad)
    WARD_TEST_PLAYER_OP(InitControlsOculusVR)
    WARD_TEST_PLAYER_OP(CloseEyes)
    WARD_TEST_PLAYER_OP(OpenEyes)
    WARD_TEST_PLAYER_OP(EnablePostProcessing)
    WARD_TEST_PLAYER_OP(DisablePostProcessing)
#undef WARD_TEST_PLAYER_OP
    bool Called(const std::string& what) const {
        return std::find(calls.begin(), calls.end(), what) != calls.end();
    }
};

using hw::test::TempFolder;

inline hw::WorldOptions OptionsFor(const TempFolder& data) {
    hw::WorldOptions o;
    o.seed = 1;
    o.dataDir = data.path().string();
    return o;
}

// These tests check behaviour, not the cost of the key derivation.
inline void UseFastStorage(hw::World& world) {
    const hw::SaveStorageOptions fast = hw::test::FastOptions();
    world.Module<hw::SaveStore>().SetKeyDerivationCost(fast.kdfOps, fast.kdfMemoryBytes);
}

// The settings object as a menu scene or a --mode start makes it; `configure` runs before
// its creation steps, like values set in the scene.
inline Settings& MakeSettings(hw::World& world,
                              const std::function<void(Settings&)>& configure = {},
                              bool withAdService = false) {
    UseFastStorage(world);
    hw::GameObject& go = world.CreateGameObject("Settings");
    go.SetTag("Settings");
    go.SetActive(false);
    Settings& s = go.AddComponent<Settings>();
    if (withAdService) go.AddComponent<AdService>();
    if (configure) configure(s);
    go.SetActive(true);
    return s;
}

struct LevelPlan {
    std::string scene = "Level_3";
    int stage = 11;
    bool loadable = true;
    int ammo = 5;
    bool withTouchMenu = true;
    bool withPlayer = true;    // the rig's Player component
    bool withStages = true;    // the stage director beside the manager
    bool rigFirst = false;     // the rig before "Management" in the scene
    std::string extraObjects;  // more root objects, each followed by a comma
};

// Writes a level scene (manager, player rig with a gun, touch menu) and returns its path.
inline std::string WriteLevel(const TempFolder& folder, const LevelPlan& plan) {
    std::string touchMenu = plan.withTouchMenu ? R"(,
          { "name": "TouchMenu", "components": [
            { "type": "AudioSource", "playOnAwake": false },
            { "type": "TouchMenu", "_AudioSource": "Player/Interface/TouchMenu",
              "_ClickSound": "clip:menu_click",
              "_Canvas": "Player/Interface/TouchMenu/Canvas",
              "_DeathMenu": "Player/Interface/TouchMenu/Canvas/Death",
              "_TouchControls": "Player/Interface/TouchControls" } ],
            "children": [ { "name": "Canvas", "active": false, "children": [
                { "name": "Death", "active": false } ] } ] })"
                                               : "";
    const std::string management = R"(
      { "name": "Management", "tag": "Management", "components": [
          { "type": "Management", "Stage": )" +
                                   std::to_string(plan.stage) + R"(, "loadableStage": )" +
                                   (plan.loadable ? "true" : "false") + R"( })" +
                                   (plan.withStages ? R"(, { "type": "Stages" })" : "") + " ] }";
    std::string rig = R"(
      { "name": "Player", "tag": "Playr", "position": [1, 2, 3],
        "components": [ )" +
                      std::string(plan.withPlayer ? R"({ "type": "Player" })" : "") +
                      R"( ],
        "children": [
          { "name": "Body", "rotation": [0, 90, 0], "children": [
              { "name": "UpperBody", "children": [
                  { "name": "Head", "rotation": [20, 0, 0] },
                  { "name": "RightArm", "children": [ { "name": "RightHand", "children": [
                      { "name": "Gun", "components": [
                          { "type": "Gun", "_Ammo": )" +
                      std::to_string(plan.ammo) + R"( } ] } ] } ] } ] } ] },
          { "name": "Interface", "children": [
              { "name": "TouchControls" })" +
                      touchMenu + R"( ] } ] })";
    const std::string objects = plan.rigFirst ? rig + "," + management : management + "," + rig;
    const std::string text = R"({ "scene": ")" + plan.scene + R"(", "objects": [ )" +
                             plan.extraObjects + objects + " ] }";
    auto path = folder.path() / (plan.scene + ".json");
    std::ofstream(path) << text;
    return path.string();
}

inline Player& PlayerOf(hw::World& world) {
    return *world.FindWithTag("Playr")->GetComponent<Player>();
}

}  // namespace ward::test
