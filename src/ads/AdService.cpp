#include "ads/AdService.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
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
        co_await hw::Wait(1.0);
        ++secondsCounter;
    }
}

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
    if (testMode || (_settings && _settings->useVR)) {
        hw::Log::Info("Test Mode. No Ads possible.");
        return;
    }
    hw::Log::Info("Show Interstitial");
    if (!CapPasses()) {
        hw::Log::Info("Ad Cap Limit. Please wait " + std::to_string(AdCapSeconds - secondsCounter) +
                      " seconds.");
        return;
    }
    secondsCounter = 0;
    StopRoutine(showIntRoutine);
}

}  // namespace ward

namespace hw {
using ward::AdService;
HW_REGISTER_COMPONENT(AdService) {
    t.Field("testMode", &AdService::testMode);
    t.Field("AdCapSeconds", &AdService::AdCapSeconds);
    t.Field("AllowAds", &AdService::AllowAds);
    t.Operation("showInterstitial", &AdService::showInterstitial);
}
}  // namespace hw
