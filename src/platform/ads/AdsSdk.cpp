/*
 * Simulates an advert network with two deadlines on the unscaled clock: when the next interstitial
 * is ready and when the shown one closes. Initialize sets the first, ShowInterstitial the second,
 * and BeginFrame calls Close once that is reached, which sets the first again. Consent is read
 * from a store on first need and then answered from memory.
 */
#include "platform/ads/AdsSdk.h"

#include <algorithm>

#include "platform/ads/AdOverlay.h"
#include "platform/ads/StorageConsentStore.h"
#include "platform/core/SettingsBlock.h"
#include "platform/core/World.h"
#include "platform/storage/SaveStore.h"

namespace hw {

namespace {
constexpr size_t kDebugLinesKept = 12;
// Slack for comparing clock sums, so a rounding error does not push a deadline into the next
// frame.
constexpr double kEpsilon = 1e-9;
}  // namespace

AdsSdk::AdsSdk(World& world) : WorldModule(world) {
    SettingsBlock block(world.project(), "ads");
    block.Read("fillDelay", settings_.fillDelay);
    block.Read("neverAvailable", settings_.neverAvailable);
    block.Read("showSeconds", settings_.showSeconds);
    block.Read("advertisers", settings_.advertisers);
    AdOverlay::Install(world);
}

AdsSdk::~AdsSdk() = default;

AdsSdk& AdsSdk::Current() {
    return World::Current()->Module<AdsSdk>();
}

double AdsSdk::Now() const {
    return world().time().unscaledTime();
}

void AdsSdk::SetConsentStore(std::unique_ptr<ConsentStore> store) {
    store_ = std::move(store);
    // Forces the next query to read from the new store instead of the cached answer.
    consentLoaded_ = false;
}

ConsentStore& AdsSdk::Store() {
    if (!store_) {
        // The World's one save database: no second connection, no second key derivation.
        World::Scope scope(world());
        store_ = std::make_unique<StorageConsentStore>(world().Module<SaveStore>().storage());
    }
    return *store_;
}

// An empty result is cached too, so a store without an answer is asked once, not on each call.
bool AdsSdk::ConsentWasSet() {
    if (!consentLoaded_) {
        consent_ = Store().Load();
        consentLoaded_ = true;
    }
    return consent_.has_value();
}

bool AdsSdk::consent() {
    return ConsentWasSet() && *consent_;
}

// Memory is updated before the store, so the answer holds for this run even when saving fails.
void AdsSdk::SetConsent(bool consent) {
    consent_ = consent;
    consentLoaded_ = true;
    if (!Store().Save(consent)) Log::Diag("ads: consent could not be stored");
    if (initialized_) initializedWithConsent_ = consent;
}

void AdsSdk::Initialize() {
    if (initialized_) {
        Log::Diag("ads: already initialised");
        return;
    }
    initialized_ = true;
    initializedWithConsent_ = consent();
    // With the default delays, starting at 10 s makes an advert ready at 12; shown then, it closes
    // at 15 and the next is ready at 17.
    readyAt_ = Now() + settings_.fillDelay;
    Log::Diag(std::string("ads: initialised, consent ") + (initializedWithConsent_ ? "yes" : "no"));
}

bool AdsSdk::InterstitialAvailable() const {
    return initialized_ && !settings_.neverAvailable && !showing_ && Now() + kEpsilon >= readyAt_;
}

bool AdsSdk::ShowInterstitial(ClosedCallback onClosed) {
    if (!InterstitialAvailable()) {
        Log::Diag("ads: no interstitial ready to show");
        return false;
    }
    const auto& names = settings_.advertisers;
    // Names are used in turn and wrap around: with three, the fourth advert shows the first again.
    // The empty check also keeps the modulo from dividing by zero.
    advertiser_ = names.empty() ? "Advertiser" : names[nextAdvertiser_++ % names.size()];
    showing_ = true;
    closeAt_ = Now() + settings_.showSeconds;
    onClosed_ = std::move(onClosed);
    Log::Diag("ads: interstitial from " + advertiser_ + " shown");
    return true;
}

double AdsSdk::showTimeLeft() const {
    return showing_ ? std::max(0.0, closeAt_ - Now()) : 0.0;
}

void AdsSdk::Close() {
    if (!showing_) return;
    showing_ = false;
    readyAt_ = Now() + settings_.fillDelay;  // the next one has to fill again
    Log::Diag("ads: interstitial from " + advertiser_ + " closed");
    // Taken out first: the callback may well ask for the next advert.
    ClosedCallback callback = std::move(onClosed_);
    onClosed_ = nullptr;
    // Copied because a callback that shows another advert would overwrite advertiser_ while still
    // holding a reference to it.
    const std::string name = advertiser_;
    if (callback) callback(name);
}

void AdsSdk::DebugText(std::string_view text) {
    // The thirteenth line pushes out the oldest. Lines are kept and logged whether or not debug is
    // set.
    debugLines_.emplace_back(text);
    while (debugLines_.size() > kDebugLinesKept) debugLines_.pop_front();
    Log::Diag("ads debug: " + std::string(text));
}

void AdsSdk::BeginFrame() {
    if (showing_ && Now() + kEpsilon >= closeAt_) Close();
}

}  // namespace hw
