/*
 * Rations interstitial adverts by counting seconds since the last accepted request. Start launches
 * the one-second counter; both request methods ask CapPasses and then go through StartShowing,
 * which resets the counter and launches the routine that waits for an advert and shows it. Passing
 * the cap spends it even if no advert turns up, so CapPasses must be called once per request,
 * after the other refusals.
 */
#include "ads/AdService.h"

#include "platform/ads/AdsSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/xr/XRManager.h"
#include "progression/Settings.h"

namespace ward {

void AdService::Start() {
    _settings = GetComponent<Settings>();
    if (!AllowAds) {
        world().Destroy(*this);
        return;
    }
    StartRoutine(CountSeconds());
}

hw::Routine AdService::CountSeconds() {
    for (;;) {
        // Same wait as in ShowRoutine, so a frozen game holds the cap back too.
        co_await hw::Wait(1.0);
        ++secondsCounter;
    }
}

// Changes state when it passes. With a cap of 180, requests at 5 s and 10 s use up firstAd and
// secondAd; one 50 s later is refused with 130 s to go.
bool AdService::CapPasses() {
    if (secondsCounter < AdCapSeconds || firstAd) {
        if (firstAd) {
            firstAd = false;
            return true;
        }
        if (!secondAd) return false;
    }
    if (secondAd) secondAd = false;
    return true;
}

void AdService::showInterstitial() {
    if (!AllowAds) return;
    hw::Log::Info("AllowAds");
    if (testMode || (_settings && _settings->useVR) || hw::XRManager::Current().isDeviceActive()) {
        hw::Log::Info("Test Mode. No Ads possible.");
        return;
    }
    hw::Log::Info("Show Interstitial");
    if (!CapPasses()) {
        hw::Log::Info("Ad Cap Limit. Please wait " + std::to_string(AdCapSeconds - secondsCounter) +
                      " seconds.");
        return;
    }
    StartShowing(false);
}

void AdService::ForceInterstitial() {
    if (!AllowAds) return;
    hw::Log::Info("AllowAds");
    hw::Log::Info("Show Interstitial");
    if (!CapPasses()) return;
    StartShowing(true);
}

void AdService::StartShowing(bool forced) {
    secondsCounter = 0;
    // Ends a routine still waiting from an earlier request, so two cannot both show an advert.
    StopRoutine(showIntRoutine);
    showIntRoutine = StartRoutine(ShowRoutine(forced));
}

hw::Routine AdService::ShowRoutine(bool forced) {
    // The waits are game time: a frozen game all but stops them.
    for (int count = 0; !hw::AdsSdk::Current().InterstitialAvailable() && count < 30; ++count)
        co_await hw::Wait(1.0);
    // Read after the wait, since VR may have come on in those seconds.
    const bool inHeadset =
        (_settings && _settings->useVR) || hw::XRManager::Current().isDeviceActive();
    if (!hw::AdsSdk::Current().InterstitialAvailable() || (!forced && inHeadset)) {
        hw::Log::Info("Cant reach ad server in desired time.");
        co_return;
    }
    hw::Log::Info("Interstitial Available");
    // The callback may run after this component is gone, hence the reference tested inside it.
    hw::Ref<AdService> self = this;
    hw::AdsSdk::Current().ShowInterstitial([self](const std::string& advertiser) {
        if (self) self->InterstitialClosed(advertiser);
    });
}

void AdService::InterstitialClosed(std::string advertiser) {
    hw::AdsSdk& sdk = hw::AdsSdk::Current();
    if (!sdk.debug) return;
    const std::string text = "Interstitial closed from: " + advertiser + " -> Resume Game ";
    hw::Log::Info(text);
    sdk.DebugText(text);
}

HW_REGISTER_COMPONENT(AdService) {
    t.Field("testMode", &AdService::testMode);
    t.Field("AdCapSeconds", &AdService::AdCapSeconds);
    t.Field("AllowAds", &AdService::AllowAds);
    t.Operation("showInterstitial", &AdService::showInterstitial);
    t.Operation("ForceInterstitial", &AdService::ForceInterstitial);
}

}  // namespace ward
