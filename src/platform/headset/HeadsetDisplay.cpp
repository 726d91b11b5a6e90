/*
 * Models the headset's refresh rate and foveation level from the "headset" block of the project
 * settings. Changes are checked against what those settings offer, and refusals are logged and
 * leave the current value as it was.
 */
#include "platform/headset/HeadsetDisplay.h"

#include <cmath>

#include "platform/core/SettingsBlock.h"
#include "platform/core/World.h"

namespace hw {

HeadsetDisplay::HeadsetDisplay(World& world) : WorldModule(world) {
    SettingsBlock block(world.project(), "headset");
    block.Read("displayFrequency", settings_.displayFrequency);
    block.Read("displayFrequencies", settings_.displayFrequencies);
    block.Read("listedAfterFrames", settings_.listedAfterFrames);
    block.Read("foveationSupported", settings_.foveationSupported);
}

HeadsetDisplay& HeadsetDisplay::Current() {
    return World::Current()->Module<HeadsetDisplay>();
}

// With `listedAfterFrames` at 1, the list is empty while the frame count is 0.
std::vector<float> HeadsetDisplay::displayFrequenciesAvailable() const {
    if (world().frameCount() < settings_.listedAfterFrames) return {};
    return {settings_.displayFrequencies.begin(), settings_.displayFrequencies.end()};
}

// Matches within 0.001 and stores the listed value: asking for 72.0004 sets 72. Before the display
// is up the list is empty, so every request is refused.
bool HeadsetDisplay::SetDisplayFrequency(float frequency) {
    for (float f : displayFrequenciesAvailable()) {
        if (std::fabs(f - frequency) < 1e-3f) {
            frequency_ = f;
            Log::Diag("headset: display frequency " + std::to_string(f));
            return true;
        }
    }
    Log::Diag("headset: display frequency " + std::to_string(frequency) + " is not available");
    return false;
}

void HeadsetDisplay::SetFixedFoveatedRenderingLevel(FoveationLevel level) {
    if (!settings_.foveationSupported) {
        Log::Diag("headset: fixed foveated rendering is not supported here");
        return;
    }
    foveation_ = level;
}

}  // namespace hw
