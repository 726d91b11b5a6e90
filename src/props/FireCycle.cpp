/*
 * Schedules alternating calm and intense spells and computes the flame factor; callers own both
 * switch times, Begin sets them and Factor moves them on.
 */
#include "props/FireCycle.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace ward {

void FireCycle::Begin(float t, int& calmTime, int& intenseTime, float& changeFireOn,
                      float& stopChangeFireOn) {
    if (calmTime <= 0) calmTime = 1;
    if (intenseTime <= 0) intenseTime = 1;
    changeFireOn = t + static_cast<float>(calmTime);
    stopChangeFireOn = changeFireOn + static_cast<float>(intenseTime);
}

float FireCycle::Factor(float t, float calmDepth, float intenseDepth, int calmTime, int intenseTime,
                        float& changeFireOn, float& stopChangeFireOn) {
    const float wave = std::sin(8.0f * hw::Mathf::PI * t - 1.5f);
    if (t < changeFireOn) return 1.0f - calmDepth - calmDepth * wave;
    // With an intense depth of 0.07 the factor swings between 0.86 and 1; the call that ends the
    // spell still returns an intense value.
    if (t >= stopChangeFireOn) {
        changeFireOn = t + static_cast<float>(calmTime);
        stopChangeFireOn = changeFireOn + static_cast<float>(intenseTime);
    }
    return 1.0f - intenseDepth - intenseDepth * wave;
}

}  // namespace ward
