#include "props/LightBehavior.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"

namespace ward {

void LightBehavior::Awake() {
    thisLight = GetComponent<hw::Light>();
    if (thisLight)
        originalColor = thisLight->color;
    else
        hw::Log::Error("ERROR:");
    timePassed = GameTime();
    changeValue = 1;
}

float LightBehavior::GameTime() {
    return static_cast<float>(hw::Time::time());
}

float LightBehavior::FractionOfSecond() {
    const float t = GameTime();
    return t - std::floor(t);
}

void LightBehavior::ApplyFactor(float f) {
    changeValue = f;
    SetLightColor(originalColor * f);
}

// A member on an object without a light has said so at creation; it changes nothing after.
void LightBehavior::SetLightColor(hw::Color c) {
    if (thisLight) thisLight->color = c;
}

hw::Color LightBehavior::LightColor() const {
    return thisLight ? thisLight->color : hw::Color::black();
}

}  // namespace ward
