/*
 * Turns keyboard, mouse and gamepad state into the headset controller's trigger, touchpad and
 * Back. Each frame Read() builds a State from the input snapshot and axes, and BeginFrame()
 * compares it with the last one and sends the differences to HeadsetInput. Devices left alone
 * therefore send nothing.
 */
#include "platform/headset/DesktopHeadsetMapping.h"

#include <algorithm>
#include <initializer_list>

#include "platform/core/World.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/input/InputSystem.h"

namespace hw {

namespace {
bool Any(const InputSnapshot& s, std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return s.Held(k); });
}
}  // namespace

DesktopHeadsetMapping::State DesktopHeadsetMapping::Read() const {
    const InputSystem& in = world().Module<InputSystem>();
    const InputSnapshot& s = in.snapshot();
    State st;
    st.trigger = Any(s, {KeyCode::Return, KeyCode::Mouse0, KeyCodes::JoystickButton(0),
                         KeyCodes::JoystickButton(5)});
    st.back = Any(s, {KeyCode::Escape, KeyCode::Backspace, KeyCodes::JoystickButton(1),
                      KeyCodes::JoystickButton(6)});
    // Raw named axes: −1, 0, 1 from the keys, the stick's deflection otherwise.
    const Vector2 aim{std::clamp(in.Axis("Horizontal", true), -1.0f, 1.0f),
                      std::clamp(in.Axis("Vertical", true), -1.0f, 1.0f)};
    // A centred stick with no direction key held counts as no finger on the pad.
    st.touched = aim.sqrMagnitude() > 0;
    st.position = aim;
    const bool left = Any(s, {KeyCode::Q, KeyCodes::JoystickButton(4)});
    const bool right = Any(s, {KeyCode::E});
    const bool press = Any(s, {KeyCode::Space, KeyCode::Mouse1, KeyCodes::JoystickButton(2),
                               KeyCodes::JoystickButton(8)});
    // The edge presses override the aim: W with E gives (1, 0), not (0, 1). With both sides held,
    // left wins.
    if (left || right) {
        st.touched = true;
        st.position = {left ? -1.0f : 1.0f, 0};
    }
    st.press = press || left || right;
    if (st.press) st.touched = true;  // a press is a finger on the pad
    return st;
}

void DesktopHeadsetMapping::BeginFrame() {
    const State now = Read();
    // `last_` starts fully released, so nothing is sent until a device is first used.
    if (now == last_) return;
    HeadsetInput& headset = world().Module<HeadsetInput>();
    if (now.trigger != last_.trigger)
        headset.SetButton(HeadsetButton::PrimaryIndexTrigger, now.trigger);
    if (now.back != last_.back) headset.SetButton(HeadsetButton::Back, now.back);
    // Touch and position travel together, as SetTouch replaces both. Holding Space alone sends a
    // touch at (0, 0) and then the touchpad press.
    if (now.touched != last_.touched || now.position != last_.position)
        headset.SetTouch(now.touched, now.position);
    if (now.press != last_.press) headset.SetButton(HeadsetButton::PrimaryTouchpad, now.press);
    last_ = now;
}

}  // namespace hw
