#pragma once
// A small level scene for the progression tests, with a small real player rig.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdService.h"
#include "interaction/Interactions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/headset/ScreenFader.h"
#include "platform/render/PostProcessing.h"
#include "platform/storage/SaveStore.h"
#include "player/ControllerMovement.h"
#include "player/OculusMovement.h"
#include "player/Player.h"
#include "player/TouchMovement.h"
#include "player/VRMovement.h"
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
                      std::string(plan.withPlayer ? R"({ "type": "Player", "HP": 100 },
                        { "type": "ControllerMovement", "enabled": false },
                        { "type": "TouchMovement", "enabled": false },
                        { "type": "VRMovement", "enabled": false },
                        { "type": "OculusMovement", "enabled": false })"
                                                  : "") +
                      R"( ],
        "children": [
          { "name": "Body", "rotation": [0, 90, 0], "children": [
              { "name": "UpperBody", "children": [
                  { "name": "Head", "rotation": [20, 0, 0], "children": [
                      { "name": "Camera", "tag": "MainCamera", "components": [
                          { "type": "Camera" }, { "type": "PostProcessing" },
                          { "type": "ScreenFader" },
                          { "type": "Interactions", "InputMode": -1 } ] } ] },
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

// The rig's eyes: the screen fader under its camera.
inline hw::ScreenFader& EyesOf(hw::World& world) {
    return *PlayerOf(world).GetComponentInChildren<hw::ScreenFader>();
}

// The input-mode set-ups the player has been through, read off the rig: each one switches
// on its locomotion and tells the interactions its mode.
inline std::vector<std::string> ControlSetUpsOf(hw::World& world) {
    Player& p = PlayerOf(world);
    const int mode = p.GetComponentInChildren<Interactions>()->InputMode;
    std::vector<std::string> out;
    auto add = [&](hw::Behaviour* locomotion,
                   std::initializer_list<std::pair<int, const char*>> byMode) {
        if (!locomotion->enabled()) return;
        for (const auto& [m, name] : byMode)
            if (m == mode) out.push_back(name);
    };
    add(p.GetComponent<ControllerMovement>(),
        {{0, "InitControlsDeveloper"}, {4, "InitControlsVRGamepad"}});
    add(p.GetComponent<TouchMovement>(), {{1, "InitControlsTouchscreen"}});
    add(p.GetComponent<VRMovement>(), {{2, "InitControlsVR"}, {3, "InitControlsVRTouch"}});
    add(p.GetComponent<OculusMovement>(), {{5, "InitControlsOculusVR"}});
    return out;
}

}  // namespace ward::test
