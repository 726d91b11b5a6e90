#include "platform/input/ScriptedInput.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/ScriptCommands.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace hw {

namespace {
[[maybe_unused]] const bool registered =
    ScriptCommands::Register("key", &ScriptedInput::Key) &&
    ScriptCommands::Register("axis", &ScriptedInput::Axis) &&
    ScriptCommands::Register("pointer", &ScriptedInput::Pointer) &&
    ScriptCommands::Register("look", &ScriptedInput::Look);

std::optional<float> Number(const std::string& word) {
    auto j = nlohmann::json::parse(word, nullptr, false);
    if (j.is_discarded() || !j.is_number()) return std::nullopt;
    float v = j.get<float>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Unquoted(const std::string& word) {
    if (word.size() >= 2 && word.front() == '"') {
        auto j = nlohmann::json::parse(word, nullptr, false);
        if (!j.is_discarded() && j.is_string()) return j.get<std::string>();
    }
    return word;
}

// Reads two numbers from args[first], args[first + 1].
bool TwoNumbers(const std::vector<std::string>& args, size_t first, float& a, float& b) {
    if (args.size() != first + 2) return false;
    auto x = Number(args[first]), y = Number(args[first + 1]);
    if (!x || !y) return false;
    a = *x;
    b = *y;
    return true;
}

InputFeed& Feed(World& world) {
    return world.Module<InputSystem>().feed();
}
}  // namespace

std::string ScriptedInput::Key(World& world, const std::vector<std::string>& args) {
    if (args.size() != 2 || (args[1] != "down" && args[1] != "up"))
        return "key takes a key name and down or up";
    auto code = KeyCodes::FromName(Unquoted(args[0]));
    if (!code || *code == KeyCode::None) return "unknown key \"" + args[0] + "\"";
    bool down = args[1] == "down";
    InputFeed& feed = Feed(world);
    feed.Key(*code, down);
    if (char c = KeyCodes::Character(*code); down && c) feed.Text(std::string(1, c));
    return {};
}

std::string ScriptedInput::Axis(World& world, const std::vector<std::string>& args) {
    if (args.size() != 2) return "axis takes an axis name and a value";
    std::string name = Unquoted(args[0]);
    if (!world.Module<InputSystem>().HasAxis(name))
        return "unknown axis \"" + name + "\" (see inputAxes in project.json)";
    auto v = Number(args[1]);
    if (!v || *v < -1 || *v > 1) return "axis value must be a number from -1 to 1";
    Feed(world).HoldAxis(name, *v);
    return {};
}

std::string ScriptedInput::Pointer(World& world, const std::vector<std::string>& args) {
    const char* usage = "pointer takes: down X Y, up, or move X Y";
    if (args.empty()) return usage;
    InputFeed& feed = Feed(world);
    float x = 0, y = 0;
    if (args[0] == "up" && args.size() == 1) {
        feed.PointerButton(0, false);
    } else if ((args[0] == "down" || args[0] == "move") && TwoNumbers(args, 1, x, y)) {
        feed.PointerMove({x, y});
        if (args[0] == "down") feed.PointerButton(0, true);
    } else {
        return usage;
    }
    return {};
}

std::string ScriptedInput::Look(World& world, const std::vector<std::string>& args) {
    float pitch = 0, heading = 0;
    if (!TwoNumbers(args, 0, pitch, heading)) return "look takes a pitch and a heading in degrees";
    Feed(world).Look(pitch, heading);
    return {};
}

}  // namespace hw
