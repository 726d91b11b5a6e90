/*
 * Drives the interstitial service and the consent dialog inside a real `hw::World` and judges them
 * by the world's log and the state of the ads SDK. The `Ads` fixture puts the settings and the
 * service on one object. Game time moves when a test steps the world, so waits of minutes need no
 * real waiting. The consent tests build their own worlds, because one of them needs two in a row
 * on the same data folder.
 */
#include <gtest/gtest.h>

#include "ads/AdService.h"
#include "ads/GDPRDialogue.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/storage/SaveStore.h"
#include "platform/xr/XRManager.h"
#include "progression/Settings.h"
#include "support/FastStorage.h"
#include "support/TempFolder.h"

namespace ward {
namespace {

// `data` stands before `world` because Options() reads its path while `world` is being
// initialised. It is also destroyed after `world`, so the folder outlives the world that uses it.
struct Ads : ::testing::Test {
    hw::test::TempFolder data;
    hw::World world{Options()};
    Settings* settings = nullptr;
    AdService* ads = nullptr;

    hw::WorldOptions Options() {
        hw::WorldOptions o;
        o.seed = 1;
        o.dataDir = data.path().string();
        return o;
    }
    void SetUp() override {
        const hw::SaveStorageOptions fast = hw::test::FastOptions();
        // The cost is lowered before the components are added, so that any store access of theirs
        // already runs at the cheap setting.
        world.Module<hw::SaveStore>().SetKeyDerivationCost(fast.kdfOps, fast.kdfMemoryBytes);
        hw::GameObject& go = world.CreateGameObject("Settings");
        go.SetTag("Settings");
        settings = &go.AddComponent<Settings>();
        ads = &go.AddComponent<AdService>();
        world.Step();
    }
    size_t Count(const char* line) { return world.log().Count(line); }
    // Turns seconds into steps at 60 a second. The 0.5 makes the cast round to the nearest step:
    // Run(1.5) takes 90 steps, Run(170.0) takes 10200.
    void Run(double seconds) { world.Steps(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(Ads, TheFirstTwoRequestsPassThenTheCapHolds) {
    ads->showInterstitial();
    ads->showInterstitial();
    EXPECT_EQ(Count("Show Interstitial"), 2u);
    EXPECT_EQ(Count("AllowAds"), 2u);
    // Ten seconds on, the refusal names 170, so the full wait is 180 seconds, and the next Run
    // ends right where it is over.
    Run(10.0);
    ads->showInterstitial();
    EXPECT_TRUE(world.log().Contains("Ad Cap Limit. Please wait 170 seconds."));
    Run(170.0);
    // The first requests logged "Show Interstitial" too, so the log is emptied to tie the last
    // check to the new request.
    world.log().Clear();
    ads->showInterstitial();
    EXPECT_FALSE(world.log().Contains("Ad Cap Limit. Please wait 0 seconds."));
    EXPECT_TRUE(world.log().Contains("Show Interstitial"));
}

TEST_F(Ads, NoAdvertsInVROrTestModeAndTheCapIsLeftAlone) {
    // `set` brings in one reason to refuse and `reset` takes it away, so each case runs with the
    // other two absent.
    struct Case {
        const char* name;
        std::function<void(Ads&)> set, reset;
    };
    const Case cases[] = {
        {"VR", [](Ads& a) { a.settings->useVR = true; }, [](Ads& a) { a.settings->useVR = false; }},
        {"test mode", [](Ads& a) { a.ads->testMode = true; },
         [](Ads& a) { a.ads->testMode = false; }},
        {"XR device",
         [](Ads& a) {
             hw::XRManager& xr = a.world.Module<hw::XRManager>();
             // InitializeLoader is a routine, so a component has to run it, and it gets one frame
             // before the subsystems start.
             a.ads->StartRoutine(xr.InitializeLoader());
             a.world.Step();
             xr.StartSubsystems();
         },
         [](Ads& a) { a.world.Module<hw::XRManager>().DeinitializeLoader(); }},
    };
    for (const Case& c : cases) {
        c.set(*this);
        world.log().Clear();
        ads->showInterstitial();
        EXPECT_TRUE(world.log().Contains("Test Mode. No Ads possible.")) << c.name;
        EXPECT_FALSE(world.log().Contains("Show Interstitial")) << c.name;
        c.reset(*this);
    }
    // The refused requests used none of the two free ones.
    ads->showInterstitial();
    // Had one refusal been counted, this request would be the third and meet the cap.
    ads->showInterstitial();
    EXPECT_FALSE(world.log().Contains("Ad Cap Limit. Please wait 180 seconds."));
}

TEST_F(Ads, AnAvailableAdvertIsShownAndAMissingOneGivesUp) {
    hw::AdsSdk& sdk = world.Module<hw::AdsSdk>();
    // With a delay of 2 the advert is still missing 1.5 s after the request and there at 2.5 s.
    sdk.settings().fillDelay = 2;
    sdk.Initialize();
    ads->showInterstitial();
    Run(1.5);
    EXPECT_FALSE(world.log().Contains("Interstitial Available"));
    Run(1.0);
    EXPECT_TRUE(world.log().Contains("Interstitial Available"));
    EXPECT_TRUE(sdk.interstitialShowing());

    sdk.Close();
    sdk.settings().neverAvailable = true;
    // The second free request, so the cap does not stop it. No message at 29.5 s and one at 30.5 s
    // put the time limit at about 30 seconds.
    ads->showInterstitial();
    Run(29.5);
    EXPECT_FALSE(world.log().Contains("Cant reach ad server in desired time."));
    Run(1.0);
    EXPECT_TRUE(world.log().Contains("Cant reach ad server in desired time."));
}

TEST_F(Ads, ABuildWithoutAdvertsHasNoService) {
    hw::GameObject& go = world.CreateGameObject("NoAds");
    // A `hw::Ref` turns false once its component is gone, where a raw pointer would dangle.
    // AllowAds is cleared before the first step, and two frames are enough for the service to
    // remove itself.
    hw::Ref<AdService> none = &go.AddComponent<AdService>();
    none->AllowAds = false;
    world.Steps(2);
    EXPECT_FALSE(none);
}

TEST_F(Ads, TheForcedAdvertShowsInVRAndSharesTheCap) {
    hw::AdsSdk& sdk = world.Module<hw::AdsSdk>();
    sdk.settings().fillDelay = 0;
    sdk.Initialize();
    // VR refuses an ordinary request, as tested above, but not a forced one.
    settings->useVR = true;
    ads->ForceInterstitial();
    world.Step();
    EXPECT_TRUE(world.log().Contains("Interstitial Available"));
    EXPECT_TRUE(sdk.interstitialShowing());
    sdk.Close();

    ads->ForceInterstitial();  // the second free one
    world.log().Clear();
    ads->ForceInterstitial();
    Run(2.0);
    // The request is logged before it is refused, so this line appears even though no advert
    // follows.
    EXPECT_TRUE(world.log().Contains("Show Interstitial"));
    EXPECT_FALSE(world.log().Contains("Ad Cap Limit")) << "a refused forced request says nothing";
    EXPECT_FALSE(world.log().Contains("Interstitial Available"));
}

TEST_F(Ads, TheClosedCallbackReportsOnlyWithTheDebugFlag) {
    hw::AdsSdk& sdk = world.Module<hw::AdsSdk>();
    sdk.settings().fillDelay = 0;
    sdk.settings().advertisers = {"Marsh Road Apps"};
    sdk.Initialize();
    const std::string line = "Interstitial closed from: Marsh Road Apps -> Resume Game ";
    // The pass without the flag must come first: the log is not cleared in between, so a line from
    // the debug pass would still be found. The two passes use up both free requests.
    for (bool debug : {false, true}) {
        sdk.debug = debug;
        ads->showInterstitial();
        world.Step();
        ASSERT_TRUE(sdk.interstitialShowing()) << debug;
        sdk.Close();
        world.Step();
        EXPECT_EQ(world.log().Contains(line), debug) << debug;
        // The empty check guards back(), which is undefined on an empty list.
        EXPECT_EQ(!sdk.debugLines().empty() && sdk.debugLines().back() == line, debug) << debug;
    }
}

// The settings object with its consent dialog, as the menu scene holds it.
GDPRDialogue& AddDialogue(hw::World& world) {
    hw::GameObject& go = world.CreateGameObject("Settings");
    hw::GameObject& canvas = world.CreateGameObject("Canvas");
    canvas.transform().SetParent(&go.transform());
    const hw::SaveStorageOptions fast = hw::test::FastOptions();
    world.Module<hw::SaveStore>().SetKeyDerivationCost(fast.kdfOps, fast.kdfMemoryBytes);
    GDPRDialogue& dialogue = go.AddComponent<GDPRDialogue>();
    world.Step();
    return dialogue;
}

TEST(Consent, AskedOnceAcrossRunsAndEitherAnswerStartsTheSdk) {
    for (bool agree : {true, false}) {
        SCOPED_TRACE(agree ? "agree" : "decline");
        hw::test::TempFolder data;
        hw::WorldOptions o;
        // The folder is all that the two worlds share, so the answer can only reach the second run
        // through it. Each answer gets a fresh folder, or "decline" would find the stored "agree".
        o.dataDir = data.path().string();
        {
            // This world ends with the block, so the first run is over before the second one opens
            // the same folder.
            hw::World world(o);
            GDPRDialogue& dialogue = AddDialogue(world);
            hw::AdsSdk& sdk = world.Module<hw::AdsSdk>();
            EXPECT_TRUE(dialogue.canvas()->activeSelf());
            EXPECT_FALSE(sdk.initialized()) << "not before the player answers";
            agree ? dialogue.BtnAgree() : dialogue.BtnDecline();
            EXPECT_FALSE(dialogue.canvas()->activeSelf());
            EXPECT_TRUE(sdk.initialized());
            EXPECT_EQ(sdk.initializedWithConsent(), agree);
        }
        hw::World world(o);
        GDPRDialogue& dialogue = AddDialogue(world);
        hw::AdsSdk& sdk = world.Module<hw::AdsSdk>();
        EXPECT_TRUE(world.log().Contains("GDPR consent already set."));
        EXPECT_FALSE(dialogue.canvas()->activeSelf());
        EXPECT_TRUE(sdk.initialized());
        EXPECT_EQ(sdk.initializedWithConsent(), agree);
    }
}

TEST(Consent, ThePrivacyButtonAsksTheOpenerForThePrivacyAddressOnly) {
    hw::test::TempFolder data;
    hw::WorldOptions o;
    o.dataDir = data.path().string();
    hw::World world(o);
    GDPRDialogue& dialogue = AddDialogue(world);
    dialogue.BtnPrivacyPolicy();
    // The expected address is looked up rather than written out, so changing it does not break the
    // test.
    EXPECT_TRUE(world.log().ContainsDiag(hw::Application::Address("privacy")));
}

}  // namespace
}  // namespace ward
