/*
 * Turns the words of a run script into calls on the input feed. Each word has a reader that checks
 * its arguments and fills a small struct or value, and a ScriptedInput handler that calls the
 * reader again when the line runs and passes the result to the InputSystem's feed. Readers and
 * handlers both return an error text, empty on success. Readers need no World, so what depends on
 * the running game, such as axis names or connected gamepads, is tested in the handlers.
 */
#include "platform/input/ScriptedInput.h"

#include <cmath>
#include <optional>

#include "platform/core/JsonFile.h"
#include "platform/core/ScriptCommands.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace hw {

namespace {
// Takes a word as a JSON number, so "1e3" and "-0.5" pass while "+1", ".5" and "true" do not.
std::optional<float> Number(const std::string& word) {
    // The false turns exceptions off: bad text gives a discarded value, tested on the next line,
    // instead of a throw.
    auto j = Json::parse(word, nullptr, false);
    if (j.is_discarded() || !j.is_number()) return std::nullopt;
    float v = j.get<float>();
    // A number can fit a double and still be too large for a float: 1e39 becomes infinity and is
    // refused here.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// A quoted word is decoded as a JSON string, escapes included, so a name can hold characters a
// bare word cannot. A bare word, or one whose quoting does not parse, comes back unchanged.
std::string Unquoted(const std::string& word) {
    if (word.size() >= 2 && word.front() == '"') {
        auto j = Json::parse(word, nullptr, false);
        if (!j.is_discarded() && j.is_string()) return j.get<std::string>();
    }
    return word;
}

// Reads two numbers from args[first], args[first + 1].
bool TwoNumbers(const std::vector<std::string>& args, size_t first, float& a, float& b) {
    // The count must match exactly, which also keeps both indexes in range. The outputs are
    // written only once both words have parsed.
    if (args.size() != first + 2) return false;
    auto x = Number(args[first]), y = Number(args[first + 1]);
    if (!x || !y) return false;
    a = *x;
    b = *y;
    return true;
}

// Accepts 0 to 1000000. "2.0" gives 2, while "2.5" and "-1" are refused. The upper bound keeps the
// cast to int in range, and a float still holds whole numbers of that size exactly.
std::optional<int> WholeNumber(const std::string& word) {
    auto v = Number(word);
    if (!v || *v != std::floor(*v) || *v < 0 || *v > 1e6f) return std::nullopt;
    return static_cast<int>(*v);
}

InputFeed& Feed(World& world) {
    return world.Module<InputSystem>().feed();
}

// Each word's arguments are read once, by the same function, when the script is checked
// and when the line runs.
struct KeyArgs {
    KeyCode code = KeyCode::None;
    bool down = false;
};
// Leaves out untouched on failure. The direction is tested before the name, so a line with both
// wrong reports the usage text.
std::string ReadKey(const std::vector<std::string>& args, KeyArgs& out) {
    if (args.size() != 2 || (args[1] != "down" && args[1] != "up"))
        return "key takes a key name and down or up";
    auto code = KeyCodes::FromName(Unquoted(args[0]));
    // The message repeats the word as the script wrote it, before any quotes were taken off.
    if (!code || *code == KeyCode::None) return "unknown key \"" + args[0] + "\"";
    out = {*code, args[1] == "down"};
    return {};
}

struct AxisArgs {
    std::string name;
    float value = 0;
};
std::string ReadAxis(const std::vector<std::string>& args, AxisArgs& out) {
    if (args.size() != 2) return "axis takes an axis name and a value";
    auto v = Number(args[1]);
    // Number has already refused infinities, so these two comparisons are enough to bound the
    // value.
    if (!v || *v < -1 || *v > 1) return "axis value must be a number from -1 to 1";
    out = {Unquoted(args[0]), *v};
    return {};
}

// x and y have a meaning for Down and Move only; "pointer up" carries no position.
struct PointerArgs {
    enum { Up, Down, Move } what = Up;
    float x = 0, y = 0;
};
std::string ReadPointer(const std::vector<std::string>& args, PointerArgs& out) {
    if (!args.empty() && args[0] == "up" && args.size() == 1) {
        out.what = PointerArgs::Up;
        return {};
    }
    // Starting at index 1, TwoNumbers insists on three words in all, so "pointer down 10" falls
    // through to the usage text.
    if (!args.empty() && (args[0] == "down" || args[0] == "move") &&
        TwoNumbers(args, 1, out.x, out.y)) {
        out.what = args[0] == "down" ? PointerArgs::Down : PointerArgs::Move;
        return {};
    }
    return "pointer takes: down X Y, up, or move X Y";
}

struct LookArgs {
    float pitch = 0, heading = 0;
};
std::string ReadLook(const std::vector<std::string>& args, LookArgs& out) {
    // Pitch comes first, then heading; swapping them would still parse.
    if (!TwoNumbers(args, 0, out.pitch, out.heading))
        return "look takes a pitch and a heading in degrees";
    return {};
}

// connect and disconnect use the name alone, axis adds number and value, and button adds number
// and down.
struct GamepadArgs {
    enum { Connect, Disconnect, Axis, Button } what = Connect;
    std::string name;
    int number = 0;  // axis or button
    float value = 0;
    bool down = false;
};
std::string ReadGamepad(const std::vector<std::string>& args, GamepadArgs& out) {
    const char* usage =
        "gamepad takes: connect NAME, disconnect NAME, axis NAME AXIS VALUE, button NAME N down|up";
    if (args.size() < 2) return usage;
    const std::string& what = args[0];
    // Set before the action is known, so out may be partly filled when an error is returned.
    // Handlers must drop it in that case.
    out.name = Unquoted(args[1]);
    if ((what == "connect" || what == "disconnect") && args.size() == 2) {
        out.what = what == "connect" ? GamepadArgs::Connect : GamepadArgs::Disconnect;
        return {};
    }
    if (what == "axis" && args.size() == 4) {
        auto axis = WholeNumber(args[2]);
        auto v = Number(args[3]);
        if (!axis || !v || *v < -1 || *v > 1)
            return "gamepad axis takes an axis number and a value from -1 to 1";
        out.what = GamepadArgs::Axis;
        out.number = *axis;
        out.value = *v;
        return {};
    }
    if (what == "button" && args.size() == 4 && (args[3] == "down" || args[3] == "up")) {
        auto button = WholeNumber(args[2]);
        // Button 19 is the highest accepted, matching JoystickButton19.
        if (!button || *button >= kGamepadButtons)
            return "gamepad button takes a button number below " + std::to_string(kGamepadButtons);
        out.what = GamepadArgs::Button;
        out.number = *button;
        out.down = args[3] == "down";
        return {};
    }
    return usage;
}

// x and y stay 0 for Up, which names just the finger.
struct TouchArgs {
    enum { Down, Move, Up } what = Up;
    int id = 0;
    float x = 0, y = 0;
};
std::string ReadTouch(const std::vector<std::string>& args, TouchArgs& out) {
    const char* usage = "touch takes: down ID X Y, move ID X Y, or up ID";
    if (args.size() < 2) return usage;
    // The id is read before the action because the three forms share it: "touch down 1 320 240"
    // gives id 1 at 320, 240.
    auto id = WholeNumber(args[1]);
    if (!id) return "touch: the finger id must be a whole number from 0";
    out.id = *id;
    if (args[0] == "up" && args.size() == 2) {
        out.what = TouchArgs::Up;
    } else if (args[0] == "down" && TwoNumbers(args, 2, out.x, out.y)) {
        out.what = TouchArgs::Down;
    } else if (args[0] == "move" && TwoNumbers(args, 2, out.x, out.y)) {
        out.what = TouchArgs::Move;
    } else {
        return usage;
    }
    return {};
}

std::string ReadAcceleration(const std::vector<std::string>& args, Vector3& out) {
    if (args.size() != 3) return "accelerometer takes X Y Z in g";
    auto x = Number(args[0]), y = Number(args[1]), z = Number(args[2]);
    if (!x || !y || !z) return "accelerometer takes X Y Z in g";
    out = {*x, *y, *z};
    return {};
}

std::string ReadGyroscope(const std::vector<std::string>& args, bool& present) {
    if (args.size() != 1 || (args[0] != "present" && args[0] != "absent"))
        return "gyroscope takes present or absent";
    present = args[0] == "present";
    return {};
}

// The variable exists for its initializer, which registers the words during static initialization.
// The && chain runs left to right and stops at the first Register that returns false, leaving
// later words unregistered. Each entry names the handler and the reader of the same word, so the
// check and the run apply the same rules.
[[maybe_unused]] const bool registered =
    ScriptCommands::Register("key", &ScriptedInput::Key, ScriptCommands::CheckerOf(&ReadKey)) &&
    ScriptCommands::Register("axis", &ScriptedInput::Axis, ScriptCommands::CheckerOf(&ReadAxis)) &&
    ScriptCommands::Register("pointer", &ScriptedInput::Pointer,
                             ScriptCommands::CheckerOf(&ReadPointer)) &&
    ScriptCommands::Register("look", &ScriptedInput::Look, ScriptCommands::CheckerOf(&ReadLook)) &&
    ScriptCommands::Register("gamepad", &ScriptedInput::Gamepad,
                             ScriptCommands::CheckerOf(&ReadGamepad)) &&
    ScriptCommands::Register("touch", &ScriptedInput::Touch,
                             ScriptCommands::CheckerOf(&ReadTouch)) &&
    ScriptCommands::Register("accelerometer", &ScriptedInput::Accelerometer,
                             ScriptCommands::CheckerOf(&ReadAcceleration)) &&
    ScriptCommands::Register("gyroscope", &ScriptedInput::Gyroscope,
                             ScriptCommands::CheckerOf(&ReadGyroscope));
}  // namespace

std::string ScriptedInput::Key(World& world, const std::vector<std::string>& args) {
    KeyArgs key;
    if (std::string err = ReadKey(args, key); !err.empty()) return err;
    InputFeed& feed = Feed(world);
    feed.Key(key.code, key.down);
    // A press also supplies the character, since a script has no separate text event as SDL does.
    // A release, or a key whose character is 0, adds no text.
    if (char c = KeyCodes::Character(key.code); key.down && c) feed.Text(std::string(1, c));
    return {};
}

std::string ScriptedInput::Axis(World& world, const std::vector<std::string>& args) {
    AxisArgs axis;
    if (std::string err = ReadAxis(args, axis); !err.empty()) return err;
    // Which axes exist is the project's to say, so this is known only with a World.
    if (!world.Module<InputSystem>().HasAxis(axis.name))
        return "unknown axis \"" + axis.name + "\" (see inputAxes in project.json)";
    Feed(world).HoldAxis(axis.name, axis.value);
    return {};
}

std::string ScriptedInput::Pointer(World& world, const std::vector<std::string>& args) {
    PointerArgs p;
    if (std::string err = ReadPointer(args, p); !err.empty()) return err;
    InputFeed& feed = Feed(world);
    if (p.what == PointerArgs::Up) {
        feed.PointerButton(0, false);
        return {};
    }
    // The move goes first so that the press happens at the new position. Button 0 is the left one,
    // as in MouseButtonOf.
    feed.PointerMove({p.x, p.y});
    if (p.what == PointerArgs::Down) feed.PointerButton(0, true);
    return {};
}

std::string ScriptedInput::Look(World& world, const std::vector<std::string>& args) {
    LookArgs look;
    if (std::string err = ReadLook(args, look); !err.empty()) return err;
    Feed(world).Look(look.pitch, look.heading);
    return {};
}

std::string ScriptedInput::Gamepad(World& world, const std::vector<std::string>& args) {
    GamepadArgs g;
    if (std::string err = ReadGamepad(args, g); !err.empty()) return err;
    InputFeed& feed = Feed(world);
    // Handled before the lookup below, because a pad that is about to connect need not be known to
    // the feed yet.
    if (g.what == GamepadArgs::Connect) {
        feed.ConnectGamepad(g.name);
        return {};
    }
    // Later lines address the pad by name, and the feed's number for it is looked up each time. A
    // negative result means no such pad, which can be found out only when the line runs.
    const int pad = feed.GamepadNamed(g.name);
    if (pad < 0) return "no gamepad \"" + g.name + "\" is connected";
    if (g.what == GamepadArgs::Disconnect)
        feed.DisconnectGamepad(pad);
    else if (g.what == GamepadArgs::Axis)
        feed.GamepadAxis(pad, g.number, g.value);
    else
        feed.GamepadButton(pad, g.number, g.down);
    return {};
}

std::string ScriptedInput::Touch(World& world, const std::vector<std::string>& args) {
    TouchArgs t;
    if (std::string err = ReadTouch(args, t); !err.empty()) return err;
    // The script's finger id goes to the feed as written, without the renumbering that
    // SdlInput::FingerSlot does for SDL's ids.
    InputFeed& feed = Feed(world);
    if (t.what == TouchArgs::Up)
        feed.TouchUp(t.id);
    else if (t.what == TouchArgs::Down)
        feed.TouchDown(t.id, {t.x, t.y});
    else
        feed.TouchMove(t.id, {t.x, t.y});
    return {};
}

std::string ScriptedInput::Accelerometer(World& world, const std::vector<std::string>& args) {
    Vector3 a;
    if (std::string err = ReadAcceleration(args, a); !err.empty()) return err;
    // The value is passed on in g without conversion or a change of sign.
    Feed(world).SetAcceleration(a);
    return {};
}

std::string ScriptedInput::Gyroscope(World& world, const std::vector<std::string>& args) {
    bool present = false;
    if (std::string err = ReadGyroscope(args, present); !err.empty()) return err;
    Feed(world).SetGyroscope(present);
    return {};
}

}  // namespace hw
