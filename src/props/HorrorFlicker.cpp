/*
 * Applies a fresh random factor during the first tenth of each second, then one resting factor
 * held until the next burst.
 */
#include "props/HorrorFlicker.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

void HorrorFlicker::Start() {
    minimumValue = hw::Mathf::Clamp01(minimumValue);
    change = false;
}

void HorrorFlicker::Update() {
    timePassed = FractionOfSecond();
    ApplyFactor(UpdateLightSource());
}

float HorrorFlicker::UpdateLightSource() {
    if (timePassed <= 0.1f) {
        change = true;
        return 1.0f - 2.0f * hw::Random::value();
    }
    // The burst arms this flag, so the resting level is drawn once; later frames return the
    // changeValue that ApplyFactor stored.
    if (change) {
        change = false;
        return hw::Random::value() >= 0.5f ? 1.0f : minimumValue;
    }
    return changeValue;
}

HW_REGISTER_COMPONENT(HorrorFlicker) {
    t.Field("minimumValue", &HorrorFlicker::minimumValue);
}

}  // namespace ward
