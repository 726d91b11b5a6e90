/*
 * Draws a random number each frame and scales the light's original colour to full or minimum,
 * after Start has limited both settings.
 */
#include "props/Flicker.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

void Flicker::Start() {
    minimumValue = hw::Mathf::Clamp01(minimumValue);
    flickerFrequency = hw::Mathf::Clamp(flickerFrequency, 0, 100);
}

void Flicker::Update() {
    timePassed = GameTime();
    ApplyFactor(UpdateLightSource());
}

float Flicker::UpdateLightSource() {
    randomValue = hw::Random::Range(0, 100);
    // A draw equal to flickerFrequency still counts as full.
    return randomValue > flickerFrequency ? minimumValue : 1.0f;
}

HW_REGISTER_COMPONENT(Flicker) {
    t.Field("minimumValue", &Flicker::minimumValue);
    t.Field("flickerFrequency", &Flicker::flickerFrequency);
}

}  // namespace ward
