#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class Settings;

// Decides whether an interstitial advert may show now (a frequency cap, none inside a
// headset view) and drives the ads SDK. Lives on the settings object for the whole run.
class AdService : public hw::Behaviour {
public:
    bool testMode = false;
    int AdCapSeconds = 180;
    bool AllowAds = true;

    void Start() override;

    void showInterstitial();

private:
    hw::Routine CountSeconds();
    // The frequency cap: the first two requests pass, later ones AdCapSeconds apart.
    bool CapPasses();

    hw::RoutineHandle showIntRoutine;
    int secondsCounter = 0;
    bool firstAd = true;
    bool secondAd = true;
    hw::Ref<Settings> _settings;
};

}  // namespace ward
