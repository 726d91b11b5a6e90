#pragma once
#include <string>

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

    // A request under the cap; refused in test mode, in VR and while an XR device is active.
    void showInterstitial();
    // A request under the cap without those exclusions: the advert before a VR level loads,
    // shown while the menu still runs without the headset view.
    void ForceInterstitial();
    // The ads SDK's callback when an interstitial closes.
    void InterstitialClosed(std::string advertiser);

private:
    hw::Routine CountSeconds();
    // Waits up to 30 s of game time for an advert; a forced one ignores the VR checks.
    hw::Routine ShowRoutine(bool forced);
    void StartShowing(bool forced);
    // The frequency cap: the first two requests pass, later ones AdCapSeconds apart.
    bool CapPasses();

    hw::RoutineHandle showIntRoutine;
    int secondsCounter = 0;
    bool firstAd = true;
    bool secondAd = true;
    hw::Ref<Settings> _settings;
};

}  // namespace ward
