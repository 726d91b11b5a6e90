/*
 * Turns game time into a square wave of brightness, holding one level until a deadline passes and
 * then flipping to the other.
 */
#include "props/Blink.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

void Blink::Start() {
    if (timeBetween < 0) timeBetween = 0;
    changeLight = timePassed + timeBetween;
    if (!startBright) changeValue = minimumValue;
}

void Blink::Update() {
    timePassed = GameTime();
    ApplyFactor(UpdateLightSource());
}

float Blink::UpdateLightSource() {
    if (timePassed >= changeLight) {
        changeValue = changeValue == 1.0f ? minimumValue : 1.0f;
        // Counted from the current frame, not from the old deadline, so a late frame delays the
        // later switches too.
        changeLight = timePassed + timeBetween;
    }
    return changeValue;
}

HW_REGISTER_COMPONENT(Blink) {
    t.Field("minimumValue", &Blink::minimumValue);
    t.Field("timeBetween", &Blink::timeBetween);
    t.Field("startBright", &Blink::startBright);
}

}  // namespace ward
