#pragma once
// Small level scenes for the player tests: a floor, a player rig or parts of one, driven
// frame by frame.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "progression/Settings.h"
#include "support/CaseName.h"
#include "support/LevelFixture.h"  // TempFolder, OptionsFor, MakeSettings

namespace ward::test {

// The rig's head and its camera.
inline constexpr const char* kHead = "Player/Body/UpperBody/Head";
inline constexpr const char* kCamera = "Player/Body/UpperBody/Head/Main Camera";

// A 40 x 40 m floor whose top is at y = 0.
inline constexpr const char* kFloor = R"(
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] })";

// A level stand-in holding the manager (no stage starts) and the whole player rig standing
// on the floor at the origin.
inline std::string RigLevel(const std::string& extraObjects = "") {
    return std::string(R"({ "scene": "PlayerTest", "objects": [ )") + kFloor + R"(,
        { "name": "Management", "tag": "Management",
          "components": [ { "type": "Management" }, { "type": "Stages" } ] },
        { "name": "Player", "prefab": "PlayerRig", "position": [0, 0.92, 0] } )" +
           extraObjects + "] }";
}

using Configure = std::function<void(Settings&)>;

// The input modes as the menus set them; an empty one is a level started on its own.
inline const Configure kDeveloper;
inline const Configure kTouch = [](Settings&) {};
inline const Configure kVR = [](Settings& s) { s.useVR = true; };
inline const Configure kVRTouch = [](Settings& s) {
    s.useVR = true;
    s.useVRTouch = true;
};
inline const Configure kVRGamepad = [](Settings& s) {
    s.useVR = true;
    s.useController = true;
};
inline const Configure kHeadset = [](Settings& s) { s.OculusVR = true; };

using hw::test::CaseName;

class SceneWorld {
public:
    TempFolder data;
    hw::World world{OptionsFor(data)};

    // Loads a scene given as JSON text; `configure` set makes the settings object first, as
    // the menu scene or a --mode start would.
    void Load(const std::string& json, const std::function<void(Settings&)>& configure = {}) {
        UseFastStorage(world);
        if (configure) MakeSettings(world, configure);
        auto path = data.path() / "Scene.json";
        std::ofstream(path) << json;
        ASSERT_EQ(world.LoadSceneNow(path.string()), "");
    }
    hw::GameObject& Object(const std::string& path) {
        hw::GameObject* go = world.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Object(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // Steps through `seconds` of real time (game time too unless a menu slows it).
    void Run(double seconds) {
        const double end = world.time().unscaledTime() + seconds - 1e-9;
        while (world.time().unscaledTime() < end) world.Step();
    }
};

}  // namespace ward::test
