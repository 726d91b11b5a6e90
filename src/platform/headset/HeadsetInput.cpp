/*
 * Merges two sources into one headset controller: raw state set through SetButton() and
 * SetTouch(), by the "headset" script command or the desktop mapping, and the desktop devices read
 * directly. Refresh() combines them once per frame into held, down and up, and the getters answer
 * from that result while Live() holds. A raw button or touch change is therefore not visible until
 * the next refresh. The command is parsed in full before it touches the module.
 */
#include "platform/headset/HeadsetInput.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/JsonFile.h"
#include "platform/core/ScriptCommands.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"

namespace hw {

namespace {

// The whole word must be a JSON number: "0.5" and "-1" pass, ".5", "+1" and "1x" do not. Parsing
// runs with exceptions off, so a bad word comes back as a discarded value.
std::optional<float> Number(const std::string& word) {
    auto j = Json::parse(word, nullptr, false);
    if (j.is_discarded() || !j.is_number()) return std::nullopt;
    double v = j.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return static_cast<float>(v);
}

// `what` decides which of the other fields count; the rest keep their defaults.
struct HeadsetArgs {
    enum { Touch, Release, Controller, Button } what = Release;
    Vector2 touch;
    bool left = false, right = false;  // controller
    HeadsetButton button = HeadsetButton::Back;
    bool down = false;
};

// headset touch X Y | trigger|touchpad|back down|up | release | controller left|right|both|none
std::string ReadHeadset(const std::vector<std::string>& args, HeadsetArgs& out) {
    // No arguments give an empty word, which matches no branch and ends at the general message
    // below.
    const std::string what = args.empty() ? "" : args[0];
    if (what == "touch") {
        if (args.size() != 3) return "headset touch takes X Y (each -1..1)";
        auto x = Number(args[1]), y = Number(args[2]);
        if (!x || !y)
            return "headset touch: \"" + args[1] + " " + args[2] + "\" are not two numbers";
        // The range is not checked here; SetTouch() clamps, so "touch 2 0" lands at (1, 0).
        out.what = HeadsetArgs::Touch;
        out.touch = {*x, *y};
        return {};
    }
    if (what == "release") {
        if (args.size() != 1) return "headset release takes nothing more";
        out.what = HeadsetArgs::Release;
        return {};
    }
    if (what == "controller") {
        if (args.size() == 2) {
            const std::string& c = args[1];
            if (c == "left" || c == "right" || c == "both" || c == "none") {
                out.what = HeadsetArgs::Controller;
                out.left = c == "left" || c == "both";
                out.right = c == "right" || c == "both";
                return {};
            }
        }
        return "headset controller takes left, right, both or none";
    }
    static const std::pair<const char*, HeadsetButton> kButtons[] = {
        {"trigger", HeadsetButton::PrimaryIndexTrigger},
        {"touchpad", HeadsetButton::PrimaryTouchpad},
        {"back", HeadsetButton::Back}};
    for (const auto& [name, button] : kButtons) {
        // The name is matched first, so the down/up message appears for a known button and an
        // unknown word gets the general one.
        if (what != name) continue;
        if (args.size() != 2 || (args[1] != "down" && args[1] != "up"))
            return "headset " + what + " takes down or up";
        out.what = HeadsetArgs::Button;
        out.button = button;
        out.down = args[1] == "down";
        return {};
    }
    return "headset takes touch, trigger, touchpad, back, release or controller";
}

std::string HeadsetCommand(World& world, const std::vector<std::string>& args) {
    HeadsetArgs a;
    // A malformed command returns here, before any input state changes.
    if (std::string err = ReadHeadset(args, a); !err.empty()) return err;
    HeadsetInput& in = world.Module<HeadsetInput>();
    switch (a.what) {
        case HeadsetArgs::Touch:
            in.SetTouch(true, a.touch);
            break;
        case HeadsetArgs::Release:
            in.ReleaseAll();
            break;
        case HeadsetArgs::Controller:
            in.SetConnected(a.left, a.right);
            break;
        case HeadsetArgs::Button:
            in.SetButton(a.button, a.down);
            break;
    }
    return {};
}

// The parser that runs the command also serves as its checker, so both accept the same words.
// Registration happens during static initialisation.
[[maybe_unused]] const bool registered =
    ScriptCommands::Register("headset", HeadsetCommand, ScriptCommands::CheckerOf(&ReadHeadset));

}  // namespace

HeadsetInput::HeadsetInput(World& world) : WorldModule(world) {}

HeadsetInput& HeadsetInput::Current() {
    return World::Current()->Module<HeadsetInput>();
}

// Remembers a press from up to down until the next Refresh(), so a quick down and up between two
// refreshes is not lost. Repeating "down" on a held button adds no new press.
void HeadsetInput::SetButton(HeadsetButton button, bool down) {
    Button& b = At(button);
    if (down && !b.raw) b.pressedSinceRefresh = true;
    b.raw = down;
}

// Lifting the finger also puts the raw position back at the centre.
void HeadsetInput::SetTouch(bool touched, Vector2 position) {
    rawTouched_ = touched;
    rawPosition_ = touched ? Vector2{Mathf::Clamp(position.x, -1.0f, 1.0f),
                                     Mathf::Clamp(position.y, -1.0f, 1.0f)}
                           : Vector2{};
}

// Works at once, without waiting for Refresh(): activeController() and IsConnected() read these
// flags directly.
void HeadsetInput::SetConnected(bool left, bool right) {
    leftConnected_ = left;
    rightConnected_ = right;
}

// Letting go keeps a press not yet refreshed, so that press still shows as down and up. The cast
// relies on `buttons_` being indexed by the enum's values.
void HeadsetInput::ReleaseAll() {
    rawTouched_ = false;
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        SetButton(static_cast<HeadsetButton>(i), false);
}

HeadsetInput::Desktop HeadsetInput::ReadDesktop() const {
    Desktop d;
    // Looks the module up without creating it; with no InputSystem, the desktop counts as
    // untouched.
    const InputSystem* input = world().FindModule<InputSystem>();
    if (!input) return d;
    const InputSnapshot& snap = input->snapshot();
    // Row i feeds entry i of the result, which Refresh() merges into `buttons_[i]`, so the rows
    // must follow the order of HeadsetButton.
    static const std::vector<KeyCode> kKeys[] = {
        {KeyCode::Mouse0, KeyCode::JoystickButton0},
        {KeyCode::Space, KeyCode::Mouse1, KeyCode::JoystickButton8},
        {KeyCode::Escape, KeyCode::JoystickButton6}};
    for (size_t i = 0; i < d.held.size(); ++i) {
        for (KeyCode k : kKeys[i]) {
            d.held[i] = d.held[i] || snap.Held(k);
            // Kept apart from held, so a key tapped and let go within one snapshot still counts as
            // a press.
            d.wentDown[i] = d.wentDown[i] || snap.WentDown(k);
        }
    }
    // Both axes must exist; otherwise the desktop gives no touch.
    if (input->HasAxis("Horizontal") && input->HasAxis("Vertical")) {
        d.position = {Mathf::Clamp(input->Axis("Horizontal", true), -1.0f, 1.0f),
                      Mathf::Clamp(input->Axis("Vertical", true), -1.0f, 1.0f)};
        d.touched = d.position.x != 0.0f || d.position.y != 0.0f;
    }
    return d;
}

void HeadsetInput::Refresh() {
    const long frame = world().frameCount();
    // A second run in the same frame would find the button already held and wipe its down edge, so
    // later calls do nothing.
    if (frame == refreshedFrame_) return;
    refreshedFrame_ = frame;
    const Desktop desk = ReadDesktop();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        Button& b = buttons_[i];
        const bool wasHeld = b.held;
        b.held = b.raw || desk.held[i];
        // A press let go again before this refresh still shows as one went-down and one
        // went-up.
        b.down = !wasHeld && (b.held || b.pressedSinceRefresh || desk.wentDown[i]);
        // Uses the `down` just worked out, so the order matters. A tap between refreshes has
        // wasHeld false and held false with a press pending: down and up are both true this frame,
        // and both false the next.
        b.up = (wasHeld || b.down) && !b.held;
        b.pressedSinceRefresh = false;
    }
    // A pad cannot be clicked without a finger on it.
    const Button& pad = At(HeadsetButton::PrimaryTouchpad);
    // `pad.down` covers a tap that is already over, where `held` is false.
    touched_ = rawTouched_ || desk.touched || pad.held || pad.down;
    // A raw touch wins over the stick; the stick's position is used when it alone is touching. For
    // a bare pad click the raw position stands.
    position_ = rawTouched_ || !desk.touched ? rawPosition_ : desk.position;
}

bool HeadsetInput::Get(HeadsetButton button) const {
    return Live() && At(button).held;
}
bool HeadsetInput::GetDown(HeadsetButton button) const {
    return Live() && At(button).down;
}
bool HeadsetInput::GetUp(HeadsetButton button) const {
    return Live() && At(button).up;
}
bool HeadsetInput::touchpadTouched() const {
    return Live() && touched_;
}
// Reads as the centre when nothing touches the pad.
Vector2 HeadsetInput::touchpadPosition() const {
    return Live() && touched_ ? position_ : Vector2{};
}

// With both controllers connected, the right one is active.
HeadsetController HeadsetInput::activeController() const {
    if (rightConnected_) return HeadsetController::RTrackedRemote;
    if (leftConnected_) return HeadsetController::LTrackedRemote;
    return HeadsetController::None;
}

bool HeadsetInput::IsConnected(HeadsetController controller) const {
    switch (controller) {
        case HeadsetController::LTrackedRemote:
            return leftConnected_;
        case HeadsetController::RTrackedRemote:
            return rightConnected_;
        case HeadsetController::None:
            return false;
    }
    // Reached for a value outside the listed enumerators.
    return false;
}

}  // namespace hw
