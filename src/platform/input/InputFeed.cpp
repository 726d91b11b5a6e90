/*
 * Gathers device reports until InputSystem takes them. Key changes are queued in order, so that a
 * quick press and release both survive, while pointer, sticks and sensors keep just their latest
 * value. Mouse buttons, the primary finger and gamepad buttons all end up as key events in the
 * same queue.
 */
#include "platform/input/InputFeed.h"

namespace hw {

void InputFeed::Key(KeyCode code, bool down) {
    // InputSystem::TakeKeys uses the code as a bitset index without checking it again, so codes
    // outside 1..kKeyCodeLimit-1 must be dropped here.
    if (int(code) <= 0 || int(code) >= kKeyCodeLimit) return;
    keyEvents_.emplace_back(code, down);
}

void InputFeed::Text(std::string_view utf8) {
    text_ += utf8;
}

void InputFeed::PointerMove(Vector2 position) {
    pointer_ = position;
}

void InputFeed::PointerButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    Key(KeyCodes::Mouse(button), down);
}

void InputFeed::TouchDown(int fingerId, Vector2 position) {
    Finger& f = fingers_[fingerId];
    f = {position, true, false, false};
    // Later fingers leave the pointer alone while a primary one is down. When the primary lifts, a
    // finger already down does not take over; the next TouchDown does.
    if (primaryFinger_ < 0) {
        primaryFinger_ = fingerId;
        pointer_ = position;
        Key(KeyCode::Mouse0, true);
    }
}

void InputFeed::TouchMove(int fingerId, Vector2 position) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || it->second.ended) return;
    it->second.position = position;
    if (fingerId == primaryFinger_) pointer_ = position;
}

void InputFeed::TouchUp(int fingerId, bool canceled) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || it->second.ended) return;
    // The finger is only marked, because its record must last until TakeTouches has reported the
    // end and erased it.
    it->second.ended = true;
    it->second.canceled = canceled;
    if (fingerId == primaryFinger_) {
        primaryFinger_ = -1;
        Key(KeyCode::Mouse0, false);
    }
}

void InputFeed::ConnectGamepad(int pad, std::string name) {
    pads_[pad].name = std::move(name);
}

int InputFeed::ConnectGamepad(std::string name) {
    // Fills gaps: with pads 0 and 2 connected, the new one becomes 1.
    int pad = 0;
    while (pads_.count(pad)) ++pad;
    ConnectGamepad(pad, std::move(name));
    return pad;
}

int InputFeed::GamepadNamed(std::string_view name) const {
    for (const auto& [pad, p] : pads_)
        if (p.name == name) return pad;
    return -1;
}

void InputFeed::DisconnectGamepad(int pad) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) return;
    // The buttons are let go before the pad is erased, since the release events come from
    // comparing the pads before and after the change.
    SetPadButtons(it->second, {});
    pads_.erase(it);
}

void InputFeed::GamepadAxis(int pad, int axis, float value) {
    auto it = pads_.find(pad);
    if (it != pads_.end()) it->second.axes[axis] = value;
}

void InputFeed::GamepadButton(int pad, int button, bool down) {
    auto it = pads_.find(pad);
    if (it == pads_.end() || button < 0 || button >= kGamepadButtons) return;
    auto buttons = it->second.buttons;
    buttons.set(static_cast<size_t>(button), down);
    SetPadButtons(it->second, buttons);
}

// JoystickButtonN is held while any pad holds its button N.
void InputFeed::SetPadButtons(Pad& pad, std::bitset<kGamepadButtons> buttons) {
    auto unionOf = [&] {
        std::bitset<kGamepadButtons> all;
        for (auto& [id, p] : pads_) all |= p.buttons;
        return all;
    };
    // Events follow the union over the pads. If pads 0 and 1 both hold button 0, letting go on pad
    // 0 queues nothing, and letting go on pad 1 then queues the release.
    auto before = unionOf();
    pad.buttons = buttons;
    auto after = unionOf();
    for (int b = 0; b < kGamepadButtons; ++b)
        if (before[static_cast<size_t>(b)] != after[static_cast<size_t>(b)])
            Key(KeyCodes::JoystickButton(b), after[static_cast<size_t>(b)]);
}

void InputFeed::HoldAxis(const std::string& name, float value) {
    heldAxes_[name] = value;
}

void InputFeed::Look(float pitch, float heading) {
    lookSet_ = true;
    lookPitch_ = pitch;
    lookHeading_ = heading;
}

}  // namespace hw
