/*
 * Polls the headset controller every frame and paints its state straight onto the panel; nothing
 * is kept between frames, and a label or lamp that is not assigned is skipped.
 */
#include "ui/OculusDebug.h"

#include <fmt/format.h>

#include "platform/core/TypeRegistry.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/render/Image.h"
#include "platform/render/TextLabel.h"

namespace ward {

namespace {
constexpr hw::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

void Lamp(const hw::Ref<hw::Image>& image, hw::Color color) {
    if (image) image->color = color;
}

// For buttons with two states; the touchpad has a third and is worked out in Update.
hw::Color OnOff(bool on) {
    return on ? hw::Color::white() : hw::Color::black();
}
}  // namespace

void OculusDebug::Update() {
    using hw::HeadsetButton;
    const hw::HeadsetInput& input = hw::HeadsetInput::Current();
    const hw::Vector2 pad = input.touchpadPosition();
    if (_TouchpadAxis) _TouchpadAxis->text = fmt::format("X:{} Y:{}", pad.x, pad.y);
    const bool pressed = input.Get(HeadsetButton::PrimaryTouchpad);
    // Pressed is tested before touched because a finger that presses the pad normally touches it
    // too. A resting finger gives grey, a press white, and no contact black.
    Lamp(_BtnTouchpad, pressed                   ? hw::Color::white()
                       : input.touchpadTouched() ? kGrey
                                                 : hw::Color::black());
    Lamp(_BtnBack, OnOff(input.Get(HeadsetButton::Back)));
    Lamp(_BtnTrigger, OnOff(input.Get(HeadsetButton::PrimaryIndexTrigger)));
}

HW_REGISTER_COMPONENT(OculusDebug) {
    t.Field("_TouchpadAxis", &OculusDebug::_TouchpadAxis);
    t.Field("_BtnTouchpad", &OculusDebug::_BtnTouchpad);
    t.Field("_BtnBack", &OculusDebug::_BtnBack);
    t.Field("_BtnTrigger", &OculusDebug::_BtnTrigger);
}

}  // namespace ward
