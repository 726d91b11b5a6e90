/*
 * Keeps one process-wide list of start-up callbacks, runs them in the order they were added and
 * stops at the first that returns an error text.
 */
#include "platform/core/LaunchHooks.h"

namespace hw {

namespace {
std::vector<LaunchHooks::Hook>& Hooks() {
    // Built on first use, so a Register call made during static initialisation finds a live list.
    static std::vector<LaunchHooks::Hook> hooks;
    return hooks;
}
}  // namespace

bool LaunchHooks::Register(Hook hook) {
    Hooks().push_back(std::move(hook));
    return true;
}

std::string LaunchHooks::RunAll(World& world, const LaunchOptions& options) {
    for (auto& h : Hooks())
        if (std::string err = h(world, options); !err.empty()) return err;
    return {};
}

std::string LaunchHooks::DefaultScene(const LaunchOptions& options) {
    return options.mode == "headset" ? "Oculus_MainMenu" : "MainMenu";
}

}  // namespace hw
