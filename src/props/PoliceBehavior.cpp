/*
 * Each frame takes the game time, optionally pulses the colour, and once the deadline in changeOn
 * has passed swaps colour and place and sets the next deadline. The pulse and the swap share
 * isOriginalColor, which tells which of the two colours is showing.
 */
#include "props/PoliceBehavior.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void PoliceBehavior::Start() {
    isOriginalColor = true;
    changeOn = timePassed + timeBetween;
    originalPosition = transform().localPosition();
}

void PoliceBehavior::Update() {
    timePassed = GameTime();
    if (blink) UpdateLightSourceBlink();
    // Comes after the pulse, so in a swap frame the new colour is written last and at full
    // strength.
    if (timePassed >= changeOn) {
        UpdateLightSourcePattern();
        changeOn = timePassed + timeBetween;
    }
}

void PoliceBehavior::UpdateLightSourceBlink() {
    // Scales the colour between 0.4 and 1: a sine of 1 gives 0.7 - 0.3 = 0.4, a sine of -1 gives
    // 1.
    changeValue = 0.7f - 0.3f * std::sin(timePassed * blinkFrequency);
    SetLightColor((isOriginalColor ? originalColor : secondColor) * changeValue);
}

void PoliceBehavior::UpdateLightSourcePattern() {
    SetLightColor(isOriginalColor ? secondColor : originalColor);
    isOriginalColor = !isOriginalColor;
    // The place itself is the state here: anywhere but the start position counts as moved and
    // leads back to the start.
    if (transform().localPosition() == originalPosition) {
        secondPosition = originalPosition + hw::Vector3{distanceBetween, 0, 0};
        transform().SetLocalPosition(secondPosition);
    } else {
        transform().SetLocalPosition(originalPosition);
    }
}

HW_REGISTER_COMPONENT(PoliceBehavior) {
    t.Field("timeBetween", &PoliceBehavior::timeBetween);
    t.Field("secondColor", &PoliceBehavior::secondColor);
    t.Field("distanceBetween", &PoliceBehavior::distanceBetween);
    t.Field("blink", &PoliceBehavior::blink);
    t.Field("blinkFrequency", &PoliceBehavior::blinkFrequency);
}

}  // namespace ward
