/*
 * Blinks a light by comparing its present colour with originalColor, so the colour itself is the
 * state and no flag is kept. Update waits for the changeOn deadline, lets currentType pick the
 * kind of switch, then sets the next deadline.
 */
#include "props/BlinkBehavior.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

void BlinkBehavior::Start() {
    changeOn = timePassed + frequency;
    SetLightColor(startBright ? originalColor : originalColor * minimumValue);
}

void BlinkBehavior::Update() {
    timePassed = GameTime();
    // Despite its name this is a time in seconds: 0 switches on each Update, and 100 is the
    // longest wait.
    frequency = hw::Mathf::Clamp(frequency, 0.0f, 100.0f);
    if (timePassed < changeOn) return;
    switch (currentType) {
        case BlinkType::OnOff:
            UpdateLightSourceOnOff();
            break;
        case BlinkType::ColorChange:
            UpdateLightSourceColorChange();
            break;
        default:
            hw::Log::Error("ERROR: Unrecognized type in currentType.");
            break;
    }
    // Also reached after an unknown type, so the error is logged once per interval.
    changeOn = timePassed + frequency;
}

void BlinkBehavior::UpdateLightSourceOnOff() {
    ApplyFactor(LightColor() == originalColor ? minimumValue : 1.0f);
}

void BlinkBehavior::UpdateLightSourceColorChange() {
    SetLightColor(LightColor() == originalColor ? secondColor : originalColor);
}

HW_REGISTER_COMPONENT(BlinkBehavior) {
    t.Field("currentType", &BlinkBehavior::currentType);
    t.Field("blinks", &BlinkBehavior::blinks);
    t.Field("startBright", &BlinkBehavior::startBright);
    t.Field("frequency", &BlinkBehavior::frequency);
    t.Field("minimumValue", &BlinkBehavior::minimumValue);
    t.Field("secondColor", &BlinkBehavior::secondColor);
}

}  // namespace ward
