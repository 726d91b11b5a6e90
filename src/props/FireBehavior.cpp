/*
 * Each frame clamps the settings, picks the active mode, turns its depth into a colour factor and
 * optionally shifts the light. The order matters: ChangeMode reads the fresh timePassed, and
 * calculateChangePattern1 reads the depth and remainder that setIntensity has just stored. Start
 * sets the first switch times from the time recorded in Awake, so both modes run on the game
 * clock.
 */
#include "props/FireBehavior.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

void FireBehavior::Start() {
    originalPosition = transform().localPosition();
    mode1 = true;
    newTimeValue = timePassed;
    if (randomDual) {
        changeOn = timePassed + changeFrequency;
    } else {
        changeOn = timePassed + mode1Time;
        goBackOn = changeOn + mode2Time;
    }
}

void FireBehavior::Update() {
    clamping();
    timePassed = GameTime();
    if (dualMode) ChangeMode();
    const bool second = dualMode && !mode1;
    newTimeValue = timePassed * (second ? dualFrequency : frequency);
    setIntensity(second ? dualFireIntensity : fireIntensity);
    ApplyFactor(calculateChangePattern1());
    if (moveAround) changePosition();
}

// Runs every frame, so a value changed during play is pulled back into range before it is used.
void FireBehavior::clamping() {
    fireIntensity = hw::Mathf::Clamp(fireIntensity, 0.01f, 0.1f);
    frequency = hw::Mathf::Clamp(frequency, 0.01f, 1.0f);
    windFrequency = hw::Mathf::Clamp(windFrequency, 0.01f, 0.1f);
    windStrength = hw::Mathf::Clamp(windStrength, 1.01f, 2.3f);
    moveDistance = hw::Mathf::Clamp(moveDistance, 0.01f, 0.25f);
}

void FireBehavior::ChangeMode() {
    if (randomDual) {
        if (timePassed >= changeOn) {
            randomValue = hw::Random::value();
            if (randomValue <= chanceOfSwitch) mode1 = !mode1;
            changeOn = timePassed + changeFrequency;
        }
        return;
    }
    if (timePassed >= changeOn) {
        mode1 = false;
        // Both times are rescheduled from now, not from the missed deadline. With both lengths at
        // 1 and a start at 0, mode 2 runs from 1 to 2 and begins again at 3.
        if (timePassed >= goBackOn) {
            mode1 = true;
            changeOn = timePassed + mode1Time;
            goBackOn = timePassed + mode1Time + mode2Time;
        }
    }
}

void FireBehavior::setIntensity(float intensity) {
    // Wind is drawn afresh each frame, so a gust lasts one frame unless the next draw also hits.
    // It deepens the wave before remainder is derived, which keeps the peak at 1.
    if (windSimulation && hw::Random::value() <= windFrequency) intensity *= windStrength;
    lightChangeIntensity = intensity;
    remainder = 1 - intensity;
}

float FireBehavior::calculateChangePattern1() {
    // The sine spans -1 to 1, so the factor runs from 1 - 2 * depth up to 1: a depth of 0.1 gives
    // 0.8 to 1.
    return remainder - std::sin(newTimeValue * 8.0f * hw::Mathf::PI - 1.5f) * lightChangeIntensity;
}

void FireBehavior::changePosition() {
    const float rx = hw::Random::value();
    const float dx = hw::Random::Range(0.0f, moveDistance);
    const float rz = hw::Random::value();
    const float dz = hw::Random::Range(0.0f, moveDistance);
    // Offsets start from the position saved in Start, not the current one, so the jitter does not
    // add up into a drift.
    transform().SetLocalPosition(originalPosition +
                                 hw::Vector3{rx >= 0.5f ? -dx : dx, 0, rz >= 0.5f ? -dz : dz});
}

HW_REGISTER_COMPONENT(FireBehavior) {
    t.Field("fireIntensity", &FireBehavior::fireIntensity);
    t.Field("frequency", &FireBehavior::frequency);
    t.Field("changeRange", &FireBehavior::changeRange);
    t.Field("rangeIntensity", &FireBehavior::rangeIntensity);
    t.Field("rangeFrequency", &FireBehavior::rangeFrequency);
    t.Field("dualMode", &FireBehavior::dualMode);
    t.Field("dualFireIntensity", &FireBehavior::dualFireIntensity);
    t.Field("dualFrequency", &FireBehavior::dualFrequency);
    t.Field("randomDual", &FireBehavior::randomDual);
    t.Field("mode1Time", &FireBehavior::mode1Time);
    t.Field("mode2Time", &FireBehavior::mode2Time);
    t.Field("chanceOfSwitch", &FireBehavior::chanceOfSwitch);
    t.Field("changeFrequency", &FireBehavior::changeFrequency);
    t.Field("windSimulation", &FireBehavior::windSimulation);
    t.Field("windFrequency", &FireBehavior::windFrequency);
    t.Field("windStrength", &FireBehavior::windStrength);
    t.Field("moveAround", &FireBehavior::moveAround);
    t.Field("moveDistance", &FireBehavior::moveDistance);
}

}  // namespace ward
