#include "props/ThunderWindow.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

void ThunderWindow::Start() {
    if (timeBetween < 0) timeBetween = 0;
    flashTime = 0.4f;
    nextThunder = timeBetween;
    stopThunder = nextThunder + 0.4f;
    minFlashes = 1;
    maxFlashes = 3;
    amplitude = 3;
    makeRandom = true;
}

void ThunderWindow::Update() {
    timePassed = GameTime();
    changeValue = UpdateLightSource();
    ApplyFactor(changeValue);
}

float ThunderWindow::UpdateLightSource() {
    if (timePassed < nextThunder) return 0;
    if (makeRandom) {
        // Both ends count: one to three pulses.
        randomValue = static_cast<float>(hw::Random::Range(minFlashes, maxFlashes + 1)) * amplitude;
        makeRandom = false;
    }
    const float f = std::sin(hw::Mathf::PI * randomValue * timePassed);
    if (timePassed >= stopThunder) {
        makeRandom = true;
        nextThunder = timePassed + timeBetween;
        stopThunder = nextThunder + flashTime;
    }
    return f;
}

HW_REGISTER_COMPONENT(ThunderWindow) {
    t.Field("timeBetween", &ThunderWindow::timeBetween);
}

}  // namespace ward
