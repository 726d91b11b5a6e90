/*
 * Drives the ads SDK by stepping a World until its own clock has moved on far enough. After
 * Initialize an advert fills once the delay is over, ShowInterstitial uses it up and takes a
 * callback, and the show ends by time or by Close, either of which calls back. The consent tests
 * instead restart the World on one folder, or hand the SDK a store over a storage they opened, and
 * look at what was kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/StorageConsentStore.h"

namespace hw {
namespace {

// A World whose ads SDK keeps consent in a cheap storage in a temp folder.
class Ads : public testing::Test {
protected:
    Ads() : world_(test::Options(dir_.path())), ads_(world_.Module<AdsSdk>()) {
        ads_.SetConsentStore(
            std::make_unique<StorageConsentStore>(dir_.path() / "ads", test::FastOptions()));
    }
    // Steps until at least this much unscaled time has gone by, so it can overshoot by part of a
    // step. The 1e-9 keeps a rounding error in the summed time from costing one step more.
    void StepFor(double seconds) {
        const double end = world_.time().unscaledTime() + seconds;
        while (world_.time().unscaledTime() + 1e-9 < end) world_.Step();
    }
    // The order matters: dir_ must exist before world_ is built on its path, and world_ is
    // destroyed before dir_. ads_ refers to a module of world_.
    test::TempFolder dir_;
    World world_;
    AdsSdk& ads_;
};

TEST_F(Ads, InterstitialFillsAfterTheDelay) {
    EXPECT_DOUBLE_EQ(ads_.settings().fillDelay, 2.0) << "project.json";
    StepFor(5);
    EXPECT_FALSE(ads_.InterstitialAvailable()) << "nothing fills before initialisation";
    ads_.Initialize();
    // The delay counts from Initialize, not from the start of the World: 1.9 s is short of 2, and
    // 1.9 + 0.15 = 2.05 is past it.
    StepFor(1.9);
    EXPECT_FALSE(ads_.InterstitialAvailable());
    StepFor(0.15);
    EXPECT_TRUE(ads_.InterstitialAvailable());
}

TEST_F(Ads, NeverAvailableSettingKeepsEveryRequestEmpty) {
    ads_.settings().neverAvailable = true;
    ads_.Initialize();
    StepFor(10);
    EXPECT_FALSE(ads_.InterstitialAvailable());
    int closed = 0;
    EXPECT_FALSE(ads_.ShowInterstitial([&](const std::string&) { ++closed; }));
    StepFor(10);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(ads_.interstitialShowing());
}

TEST_F(Ads, ShownInterstitialClosesAfterItsTimeWithTheAdvertiser) {
    ads_.Initialize();
    StepFor(2.1);
    std::vector<std::string> closed;
    ASSERT_TRUE(ads_.ShowInterstitial([&](const std::string& who) { closed.push_back(who); }));
    EXPECT_TRUE(ads_.interstitialShowing());
    EXPECT_FALSE(ads_.advertiser().empty());
    EXPECT_FALSE(ads_.InterstitialAvailable()) << "the one on screen is used up";
    const std::string shownBy = ads_.advertiser();
    // Of a 3 s show about 0.1 s is left after 2.9, and a further 0.2 s ends it.
    StepFor(2.9);
    EXPECT_TRUE(closed.empty());
    EXPECT_GT(ads_.showTimeLeft(), 0.0);
    EXPECT_LE(ads_.showTimeLeft(), 0.2);
    StepFor(0.2);
    EXPECT_EQ(closed, std::vector<std::string>{shownBy});
    EXPECT_FALSE(ads_.interstitialShowing());
    StepFor(5);
    EXPECT_EQ(closed.size(), 1u) << "closed once";
}

TEST_F(Ads, TheShownInterstitialCoversTheViewAndItsDebugLinesSitOnTop) {
    EXPECT_TRUE(test::PaintedOverlays(world_).panels.empty()) << "nothing before an advert";
    ads_.Initialize();
    StepFor(2.1);
    ASSERT_TRUE(ads_.ShowInterstitial([](const std::string&) {}));
    StepFor(0.5);
    ads_.debug = true;
    ads_.DebugText("first");
    ads_.DebugText("second");
    test::PaintedOverlays shown(world_);
    EXPECT_EQ(shown.panels.size(), 1u);
    ASSERT_EQ(shown.texts.size(), 4u);
    EXPECT_EQ(shown.texts[0], "Advertisement");
    EXPECT_EQ(shown.texts[1], ads_.advertiser());
    // With about 2.5 s left the text reads 3, in whole seconds.
    EXPECT_EQ(shown.texts[2], "Closes in 3 s, or click to close");
    EXPECT_EQ(shown.texts[3], "first\nsecond");
}

TEST_F(Ads, ClickClosesAtOnceAndOnlyOnce) {
    ads_.settings().fillDelay = 0;
    ads_.Initialize();
    int closed = 0;
    ASSERT_TRUE(ads_.ShowInterstitial([&](const std::string&) { ++closed; }));
    world_.Step();
    ads_.Close();
    EXPECT_EQ(closed, 1);
    // Neither a second Close nor the show time running out may call back again.
    ads_.Close();
    StepFor(5);
    EXPECT_EQ(closed, 1);
}

TEST_F(Ads, ClosedCallbackMayAskForTheNextAdvert) {
    ads_.settings().fillDelay = 0;
    ads_.settings().showSeconds = 0.5;
    ads_.Initialize();
    std::vector<std::string> closed;
    // Captures itself by reference, which needs the named std::function type. The next show is
    // asked for from inside the callback of the one that has just ended, with a fillDelay of 0 so
    // that no wait lies between. Three shows of 0.5 s fit into the 3 s below.
    std::function<void(const std::string&)> again = [&](const std::string& who) {
        closed.push_back(who);
        if (closed.size() < 3) {
            EXPECT_TRUE(ads_.ShowInterstitial(again));
        }
    };
    ASSERT_TRUE(ads_.ShowInterstitial(again));
    StepFor(3);
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_NE(closed[0], closed[1]) << "advertisers take turns";
}

TEST_F(Ads, DebugTextKeepsTheNewestLines) {
    for (int i = 0; i < 30; ++i) ads_.DebugText("line " + std::to_string(i));
    ASSERT_FALSE(ads_.debugLines().empty());
    EXPECT_LT(ads_.debugLines().size(), 30u);
    EXPECT_EQ(ads_.debugLines().back(), "line 29");
    EXPECT_TRUE(world_.log().ContainsDiag("line 29"));
}

// The SDK's own store: the save storage in the app data folder with the game's password.
TEST(AdsConsent, PersistsInTheSaveStorageAcrossRuns) {
    test::TempFolder dir;
    {
        // The block ends this World before the next opens the same folder, as a restart would.
        // ConsentWasSet tells no answer yet from a refusal; consent() is false for both.
        World world(test::Options(dir.path() / "data"));
        AdsSdk& ads = world.Module<AdsSdk>();
        EXPECT_FALSE(ads.ConsentWasSet());
        EXPECT_FALSE(ads.consent());
        ads.SetConsent(true);
        ads.Initialize();
        EXPECT_TRUE(ads.initializedWithConsent());
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / SaveStorage::FileName));
    {
        World world(test::Options(dir.path() / "data"));
        AdsSdk& ads = world.Module<AdsSdk>();
        EXPECT_TRUE(ads.ConsentWasSet());
        EXPECT_TRUE(ads.consent());
        ads.SetConsent(false);  // declined later from the privacy button
    }
    {
        World world(test::Options(dir.path() / "data"));
        AdsSdk& ads = world.Module<AdsSdk>();
        EXPECT_TRUE(ads.ConsentWasSet());
        EXPECT_FALSE(ads.consent());
        ads.Initialize();
        EXPECT_FALSE(ads.initializedWithConsent());
    }
}

TEST(AdsConsent, SharesTheGamesStorageUnderAKeyOfItsOwn) {
    test::TempFolder dir;
    SaveStorage storage;
    ASSERT_TRUE(storage.Open(dir.path(), test::FastOptions()));
    World world(test::Options(dir.path()));
    AdsSdk& ads = world.Module<AdsSdk>();
    // The SDK gets a store over a storage that the test owns; storage is declared before world and
    // so outlives it.
    ads.SetConsentStore(std::make_unique<StorageConsentStore>(storage));
    ads.SetConsent(true);
    EXPECT_TRUE(storage.Exists(StorageConsentStore::Key));
    EXPECT_FALSE(storage.Exists("Settings"));
}

}  // namespace
}  // namespace hw
