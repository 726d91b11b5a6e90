#include "platform/render/ScreenCapture.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ScriptCommands.h"
#include "platform/core/World.h"

namespace hw {

namespace {
const bool registered = ScriptCommands::Register(
    "screenshot", [](World& world, const std::vector<std::string>& args) -> std::string {
        if (args.size() != 1) return "screenshot takes one file name";
        std::string path = args[0];
        if (!path.empty() && path.front() == '"') {
            const auto j = nlohmann::json::parse(path, nullptr, false);
            if (!j.is_string()) return "screenshot: " + path + " is not a file name";
            path = j.get<std::string>();
        }
        if (path.empty()) return "screenshot needs a file name";
        if (world.headless()) {
            Log::Diag("screenshot: a headless run draws no picture; \"" + path + "\" not written");
            return {};
        }
        world.Module<ScreenCapture>().Request(path);
        return {};
    });
}  // namespace

}  // namespace hw
