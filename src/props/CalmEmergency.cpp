/*
 * Dims a light along half a sine wave that restarts with the second.
 */
#include "props/CalmEmergency.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

void CalmEmergency::Update() {
    timePassed = FractionOfSecond();
    ApplyFactor(UpdateLightSource());
}

float CalmEmergency::UpdateLightSource() const {
    // At 0 this gives 0.7, at 0.5 it gives 0.4, and near 1 it is back at 0.7, so the restart does
    // not jump.
    return 0.7f - 0.3f * std::sin(hw::Mathf::PI * timePassed);
}

HW_REGISTER_COMPONENT(CalmEmergency) {}

}  // namespace ward
