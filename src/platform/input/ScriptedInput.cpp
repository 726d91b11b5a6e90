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
    ScriptCommands::Register("look", &ScriptedInput::Look) &&
    ScriptCommands::Register("gamepad", &ScriptedInput::Gamepad) &&
    ScriptCommands::Register("touch", &ScriptedInput::Touch) &&
    ScriptCommands::Register("accelerometer", &ScriptedInput::Accelerometer) &&
    ScriptCommands::Register("gyroscope", &ScriptedInput::Gyroscope);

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

std::optional<int> WholeNumber(const std::string& word) {
    auto v = Number(word);
    if (!v || *v != std::floor(*v) || *v < 0 || *v > 1e6f) return std::nullopt;
    return static_cast<int>(*v);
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

std::string ScriptedInput::Gamepad(World& world, const std::vector<std::string>& args) {
    const char* usage =
        "gamepad takes: connect NAME, disconnect NAME, axis NAME AXIS VALUE, button NAME N down|up";
    if (args.size() < 2) return usage;
    InputFeed& feed = Feed(world);
    const std::string& what = args[0];
    const std::string name = Unquoted(args[1]);
    const int pad = feed.GamepadNamed(name);
    if (what == "connect" && args.size() == 2) {
        feed.ConnectGamepad(name);
        return {};
    }
    if (what != "connect" && what != "disconnect" && what != "axis" && what != "button")
        return usage;
    if (pad < 0) return "no gamepad \"" + name + "\" is connected";
    if (what == "disconnect" && args.size() == 2) {
        feed.DisconnectGamepad(pad);
        return {};
    }
    if (what == "axis" && args.size() == 4) {
        auto axis = WholeNumber(args[2]);
        auto v = Number(args[3]);
        if (!axis || !v || *v < -1 || *v > 1)
            return "gamepad axis takes an axis number and a value from -1 to 1";
        feed.GamepadAxis(pad, *axis, *v);
        return {};
    }
    if (what == "button" && args.size() == 4 && (args[3] == "down" || args[3] == "up")) {
        auto button = WholeNumber(args[2]);
        if (!button || *button >= kGamepadButtons)
            return "gamepad button takes a button number below " + std::to_string(kGamepadButtons);
        feed.GamepadButton(pad, *button, args[3] == "down");
        return {};
    }
    return usage;
}

std::string ScriptedInput::Touch(World& world, const std::vector<std::string>& args) {
    const char* usage = "touch takes: down ID X Y, move ID X Y, or up ID";
    if (args.size() < 2) return usage;
    auto id = WholeNumber(args[1]);
    if (!id) return "touch: the finger id must be a whole number from 0";
    InputFeed& feed = Feed(world);
    float x = 0, y = 0;
    if (args[0] == "up" && args.size() == 2) {
        feed.TouchUp(*id);
    } else if (args[0] == "down" && TwoNumbers(args, 2, x, y)) {
        feed.TouchDown(*id, {x, y});
    } else if (args[0] == "move" && TwoNumbers(args, 2, x, y)) {
        feed.TouchMove(*id, {x, y});
    } else {
        return usage;
    }
    return {};
}

std::string ScriptedInput::Accelerometer(World& world, const std::vector<std::string>& args) {
    if (args.size() != 3) return "accelerometer takes X Y Z in g";
    auto x = Number(args[0]), y = Number(args[1]), z = Number(args[2]);
    if (!x || !y || !z) return "accelerometer takes X Y Z in g";
    Feed(world).SetAcceleration({*x, *y, *z});
    return {};
}

std::string ScriptedInput::Gyroscope(World& world, const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "present" && args[0] != "absent"))
        return "gyroscope takes present or absent";
    Feed(world).SetGyroscope(args[0] == "present");
    return {};
}

}  // namespace hw
