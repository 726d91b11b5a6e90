// A run started on one scene with --mode gets the settings object first, as the menu scene
// would have made it, so that each input mode can be tried without the menus.
#include "platform/core/GameObject.h"
#include "platform/core/LaunchHooks.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "progression/Settings.h"

namespace ward {
namespace {

std::string PrepareRun(hw::World& world, const hw::LaunchOptions& options) {
    Settings::OnRuntimeMethodBeforeSceneLoad(world);
    // The menu scenes bring their own settings object; without --mode a level runs in
    // developer mode, where only the engine's quality level stands for the graphics.
    if (!options.sceneGiven || options.mode.empty()) {
        if (options.graphics > 0) world.app().qualityLevel = options.graphics - 1;
        return {};
    }
    std::string error;
    auto prefab = world.assets().Get<hw::Prefab>(world, "Settings", error);
    if (!prefab) return "settings prefab: " + error;
    hw::GameObject* go = world.Instantiate(*prefab);
    Settings* settings = go ? go->GetComponent<Settings>() : nullptr;
    if (!settings) return "settings prefab: no Settings component";
    world.DontDestroyOnLoad(*go);
    if (!settings->ApplyLaunchMode(options.mode)) return "unknown mode \"" + options.mode + "\"";
    // As if chosen in the settings menu; the level's start applies it.
    if (options.graphics > 0) settings->SetLaunchGraphics(options.graphics);
    return {};
}

[[maybe_unused]] const bool registered = hw::LaunchHooks::Register(&PrepareRun);

}  // namespace
}  // namespace ward
