/*
 * Passes ApplyFactor 0 in the dark and a sine during a flash. The sine's rate is drawn once a
 * flash: makeRandom asks for the draw in the flash's first frame and is set again when the flash
 * ends.
 */
#include "props/ThunderWindow.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "props/ThunderClock.h"

namespace ward {

void ThunderWindow::Start() {
    ThunderClock::Begin(timeBetween, flashTime, nextThunder, stopThunder);
    minFlashes = 1;
    maxFlashes = 3;
    amplitude = 3;
    makeRandom = true;
}

void ThunderWindow::Update() {
    timePassed = GameTime();
    ApplyFactor(UpdateLightSource());
}

float ThunderWindow::UpdateLightSource() {
    if (timePassed < nextThunder) return 0;
    if (makeRandom) {
        // Both ends count: one to three pulses.
        randomValue = static_cast<float>(hw::Random::Range(minFlashes, maxFlashes + 1)) * amplitude;
        makeRandom = false;
    }
    // A randomValue of 3, 6 or 9 is that many half-waves a second, so 1.2, 2.4 or 3.6 in 0.4 s.
    // The phase follows game time, so a flash can begin mid-wave.
    const float f = std::sin(hw::Mathf::PI * randomValue * timePassed);
    if (ThunderClock::FlashEnds(timePassed, timeBetween, flashTime, nextThunder, stopThunder))
        makeRandom = true;
    return f;
}

HW_REGISTER_COMPONENT(ThunderWindow) {
    t.Field("timeBetween", &ThunderWindow::timeBetween);
}

}  // namespace ward
