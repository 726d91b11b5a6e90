#pragma once
#include <optional>
#include <vector>

#include "platform/core/WorldModule.h"

namespace hw {

enum class FoveationLevel { Off, Low, Medium, High, HighTop };

// The headset display: its refresh rate and fixed foveated rendering. A display lists its
// frequencies only once it is up, a few frames into the run (`listedAfterFrames`).
class HeadsetDisplay : public WorldModule {
public:
    struct Settings {
        double displayFrequency = 60;
        std::vector<double> displayFrequencies = {60, 72};
        int listedAfterFrames = 1;
        bool foveationSupported = true;
    };

    explicit HeadsetDisplay(World& world);
    static HeadsetDisplay& Current();

    Settings& settings() { return settings_; }

    // The rate set last, or the display's own rate (its settings') until one is set.
    float displayFrequency() const {
        return frequency_ ? *frequency_ : static_cast<float>(settings_.displayFrequency);
    }
    // Empty until the display is up.
    std::vector<float> displayFrequenciesAvailable() const;
    // Only a listed frequency is taken; anything else is refused with a diagnostic.
    bool SetDisplayFrequency(float frequency);

    bool fixedFoveatedRenderingSupported() const { return settings_.foveationSupported; }
    FoveationLevel fixedFoveatedRenderingLevel() const { return foveation_; }
    // Ignored (with a diagnostic) where foveation is not supported.
    void SetFixedFoveatedRenderingLevel(FoveationLevel level);

private:
    Settings settings_;
    std::optional<float> frequency_;
    FoveationLevel foveation_ = FoveationLevel::Off;
};

}  // namespace hw
