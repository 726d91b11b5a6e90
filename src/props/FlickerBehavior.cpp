/*
 * Leaves the light untouched until a chance draw starts a flicker, then drives the factor from a
 * clipped sine until its stop time. EndFlicker picks the resting factor, which holds because
 * nothing is applied between flickers. With restrict on, the quiet period delays the first flicker
 * as well as later ones.
 */
#include "props/FlickerBehavior.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void FlickerBehavior::Start() {
    flickering = false;
    stopRestrict = timePassed + restrictValue;
}

void FlickerBehavior::Update() {
    timePassed = GameTime();
    if (!restrict || timePassed >= stopRestrict) RandomFlickering();
}

void FlickerBehavior::RandomFlickering() {
    if (flickering) {
        ApplyFactor(UpdateLightSource());
        return;
    }
    randomValue = hw::Random::value();
    if (randomValue <= chanceToFlicker) {
        flickering = true;
        stopFlickering = timePassed + hw::Random::Range(minFlickerTime, maxFlickerTime);
    }
}

float FlickerBehavior::UpdateLightSource() {
    if (timePassed >= stopFlickering) {
        // The resting value is returned once more, so RandomFlickering still applies it although
        // the flag is already cleared.
        EndFlicker();
        return changeValue;
    }
    newTimeValue = timePassed * frequency;
    // The negated sine is floored at minimumValue, so with a minimum of 0 the lamp stays dark for
    // half of each wave.
    changeValue = std::max(minimumValue, -std::sin(newTimeValue));
    return changeValue;
}

void FlickerBehavior::EndFlicker() {
    flickering = false;
    switch (currentStay) {
        case Stay::StayDark:
            changeValue = minimumValue;
            break;
        case Stay::StayBright:
            changeValue = 1;
            break;
        case Stay::Randomize:
            changeValue = hw::Random::value() <= 0.5f ? 1.0f : minimumValue;
            break;
    }
    if (restrict) stopRestrict = timePassed + restrictValue;
}

HW_REGISTER_COMPONENT(FlickerBehavior) {
    t.Field("currentStay", &FlickerBehavior::currentStay);
    t.Field("frequency", &FlickerBehavior::frequency);
    t.Field("minimumValue", &FlickerBehavior::minimumValue);
    t.Field("chanceToFlicker", &FlickerBehavior::chanceToFlicker);
    t.Field("maxFlickerTime", &FlickerBehavior::maxFlickerTime);
    t.Field("restrict", &FlickerBehavior::restrict);
    t.Field("restrictValue", &FlickerBehavior::restrictValue);
}

}  // namespace ward
