/*
 * Adds the `screenshot` script command. ReadPath validates the arguments and extracts the file
 * name, both for the command's checker and for Screenshot, so the two accept the same input.
 * Screenshot then passes the path to the ScreenCapture module. An empty returned string means
 * success.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/core/JsonFile.h"

#include "platform/core/ScriptCommands.h"
#include "platform/core/World.h"

namespace hw {

namespace {
std::string ReadPath(const std::vector<std::string>& args, std::string& path) {
    if (args.size() != 1) return "screenshot takes one file name";
    path = args[0];
    if (!path.empty() && path.front() == '"') {
        // Parsed with exceptions off: malformed text yields a value that is not a string, and so
        // the error below.
        const auto j = Json::parse(path, nullptr, false);
        if (!j.is_string()) return "screenshot: " + path + " is not a file name";
        path = j.get<std::string>();
    }
    if (path.empty()) return "screenshot needs a file name";
    return {};
}

std::string Screenshot(World& world, const std::vector<std::string>& args) {
    std::string path;
    if (std::string err = ReadPath(args, path); !err.empty()) return err;
    // The runner warns about this before a headless run starts.
    if (world.headless()) return {};
    world.Module<ScreenCapture>().Request(path);
    return {};
}

// Its initialiser registers the command during static initialisation.
const bool registered =
    ScriptCommands::Register("screenshot", &Screenshot, ScriptCommands::CheckerOf(&ReadPath));
}  // namespace

}  // namespace hw
