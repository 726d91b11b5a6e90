/*
 * Drives a light's brightness with a slow sine of game time.
 */
#include "props/Candle.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

void Candle::Update() {
    timePassed = GameTime();
    ApplyFactor(UpdateLightSource());
}

float Candle::UpdateLightSource() const {
    // Swings between 0.92 (at 0.5 s) and 1.0 (at 1.5 s), repeating after 2 s.
    return 0.96f - 0.04f * std::sin(hw::Mathf::PI * timePassed);
}

HW_REGISTER_COMPONENT(Candle) {}

}  // namespace ward
