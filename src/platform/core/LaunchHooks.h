#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hw {

class World;

// What the command line asks of a run, beyond the engine's own options.
struct LaunchOptions {
    std::string mode;   // "", touch, vr, vr-touch, vr-gamepad or headset
    std::string scene;  // the first scene's name or path
    bool sceneGiven = false;
    int graphics = 0;  // 1 low, 2 mid, 3 high; 0: not given
};

// The game's own start-up steps, run in a new World before its first scene loads (the
// settings object of a --mode run, say). A hook returns an error message, empty if fine.
class LaunchHooks {
public:
    using Hook = std::function<std::string(World&, const LaunchOptions&)>;
    static bool Register(Hook hook);
    static std::string RunAll(World& world, const LaunchOptions& options);
    // The first scene when none is named ("MainMenu", or the headset build's own menu).
    static std::string DefaultScene(const LaunchOptions& options);
};

}  // namespace hw
