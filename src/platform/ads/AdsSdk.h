#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ConsentStore.h"
#include "platform/core/WorldModule.h"

namespace hw {

// The advertising network's stand-in. After initialisation an interstitial "fills" within
// `fillDelay` seconds; a shown one stays up for `showSeconds` (or until the front end
// closes it on a click) and then reports its advertiser to the closed callback. Its clocks
// are real (unscaled) time, like a network and a full-screen panel over a paused game.
class AdsSdk : public WorldModule {
public:
    struct Settings {
        double fillDelay = 2;
        bool neverAvailable = false;
        double showSeconds = 3;
        std::vector<std::string> advertisers = {"Blackwood Studios", "Pale Lantern Games",
                                                "Marsh Road Apps"};
    };
    using ClosedCallback = std::function<void(const std::string& advertiser)>;

    explicit AdsSdk(World& world);
    ~AdsSdk() override;
    static AdsSdk& Current();

    Settings& settings() { return settings_; }
    // Where consent persists. Without one, the SDK opens the save storage in the app data
    // folder itself on first use.
    void SetConsentStore(std::unique_ptr<ConsentStore> store);

    // Starts the SDK with the consent as it stands (none stored counts as no consent).
    void Initialize();
    bool initialized() const { return initialized_; }
    bool initializedWithConsent() const { return initializedWithConsent_; }

    bool ConsentWasSet();
    bool consent();
    // Stored at once; the answer also applies to a running SDK.
    void SetConsent(bool consent);

    bool InterstitialAvailable() const;
    // False (and no callback) when none is available. The callback runs once, when the
    // interstitial closes; capture Refs in it, not raw pointers.
    bool ShowInterstitial(ClosedCallback onClosed);

    // --- for the front end's full-screen panel
    bool interstitialShowing() const { return showing_; }
    const std::string& advertiser() const { return advertiser_; }
    double showTimeLeft() const;
    // Closes a showing interstitial (the panel was clicked).
    void Close();

    // The SDK's debug flag and its on-screen debug text (the newest lines last).
    bool debug = false;
    void DebugText(std::string_view text);
    const std::deque<std::string>& debugLines() const { return debugLines_; }

    void BeginFrame() override;

private:
    ConsentStore& Store();
    double Now() const;

    Settings settings_;
    std::unique_ptr<ConsentStore> store_;
    std::optional<bool> consent_;
    bool consentLoaded_ = false;
    bool initialized_ = false;
    bool initializedWithConsent_ = false;
    double readyAt_ = 0;
    bool showing_ = false;
    double closeAt_ = 0;
    std::string advertiser_;
    size_t nextAdvertiser_ = 0;
    ClosedCallback onClosed_;
    std::deque<std::string> debugLines_;
};

}  // namespace hw
