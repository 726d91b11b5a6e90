/*
 * Scales the light by one minus a half sine over each second: factor 1 at the start, 0 at 0.5 s.
 */
#include "props/IntenseEmergency.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

void IntenseEmergency::Update() {
    timePassed = FractionOfSecond();
    ApplyFactor(UpdateLightSource());
}

float IntenseEmergency::UpdateLightSource() const {
    return 1.0f - std::sin(hw::Mathf::PI * timePassed);
}

HW_REGISTER_COMPONENT(IntenseEmergency) {}

}  // namespace ward
