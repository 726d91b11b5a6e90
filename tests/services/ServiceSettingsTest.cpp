/*
 * Checks how a project.json file configures the services and the application state. Each test
 * writes its JSON into a temporary assets folder and builds a World over it, then asks the modules
 * or Application for the outcome. Values of the right kind reach the settings, while others leave
 * the defaults and, for the services, are named in the log. The last test also writes to the live
 * state and sees the static calls follow it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServicesTestSupport.h"
#include "platform/ads/AdsSdk.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Application.h"
#include "platform/headset/HeadsetDisplay.h"
#include "platform/xr/XRManager.h"

namespace hw {
namespace {

// A World over an assets folder holding only the given project.json.
struct ProjectWorld {
    // Declared before the World, so the folder outlives it. The World is held by pointer because
    // it can only be built once the constructor has written the file.
    test::TempFolder dir;
    std::unique_ptr<World> world;
    explicit ProjectWorld(const std::string& projectJson) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the World is built.
        std::ofstream(dir.path() / "project.json") << projectJson;
        WorldOptions o = test::Options(dir.path() / "data");
        o.assetsDir = dir.path().string();
        world = std::make_unique<World>(o);
    }
};

TEST(ServiceSettings, ProjectBlocksSetTheServices) {
    ProjectWorld p(R"({
        "xr": { "failInit": true },
        "headset": { "displayFrequencies": [72, 90], "displayFrequency": 72, "listedAfterFrames": 0 },
        "ads": { "fillDelay": 0.5, "neverAvailable": true, "showSeconds": 4, "advertisers": ["Only One"] },
        "analytics": { "file": "events.txt" } })");
    World& w = *p.world;
    EXPECT_TRUE(w.Module<XRManager>().settings().failInit);
    EXPECT_FLOAT_EQ(w.Module<HeadsetDisplay>().displayFrequency(), 72.0f);
    // With listedAfterFrames at 0 the list is there without a single step.
    EXPECT_EQ(w.Module<HeadsetDisplay>().displayFrequenciesAvailable(),
              (std::vector<float>{72.0f, 90.0f}));
    const AdsSdk::Settings& ads = w.Module<AdsSdk>().settings();
    EXPECT_DOUBLE_EQ(ads.fillDelay, 0.5);
    EXPECT_TRUE(ads.neverAvailable);
    EXPECT_DOUBLE_EQ(ads.showSeconds, 4);
    EXPECT_EQ(ads.advertisers, std::vector<std::string>{"Only One"});
    EXPECT_EQ(w.Module<Analytics>().filePath(), w.app().dataDir + "/events.txt");
}

TEST(ServiceSettings, ValuesOfTheWrongKindKeepTheDefaults) {
    ProjectWorld p(R"({
        "xr": { "failInit": "yes" },
        "headset": { "displayFrequencies": [60, "fast"], "listedAfterFrames": 1.5 },
        "ads": { "fillDelay": "soon", "advertisers": "Somebody" },
        "analytics": { "file": "../../outside.log" } })");
    World& w = *p.world;
    EXPECT_FALSE(w.Module<XRManager>().settings().failInit);
    const HeadsetDisplay::Settings& display = w.Module<HeadsetDisplay>().settings();
    // One bad entry rejects the whole list: the 60 is not kept by itself, and both default values
    // remain.
    EXPECT_EQ(display.displayFrequencies, (std::vector<double>{60, 72}));
    // The default is 1, which is also what cutting 1.5 short would give; the diagnostic checked
    // below shows the value was not simply accepted.
    EXPECT_EQ(display.listedAfterFrames, 1);
    AdsSdk& ads = w.Module<AdsSdk>();
    EXPECT_DOUBLE_EQ(ads.settings().fillDelay, 2);
    EXPECT_EQ(ads.settings().advertisers.size(), 3u);
    // This value is a string, but it leads out of the data folder, so the default name is used.
    EXPECT_EQ(w.Module<Analytics>().filePath(), w.app().dataDir + "/analytics.log");
    // Each fallback is logged under its block and key joined by a dot, so a wrong value does not
    // pass unnoticed.
    for (const char* key :
         {"xr.failInit", "headset.displayFrequencies", "headset.listedAfterFrames", "ads.fillDelay",
          "ads.advertisers", "analytics.file"})
        EXPECT_TRUE(w.log().ContainsDiag(key)) << key;
}

TEST(ServiceSettings, AddressesComeFromTheProjectElseOurPlaceholders) {
    ProjectWorld p(R"({ "addresses": { "store": "https://shop.example/ward", "web": 7 } })");
    struct Case {
        const char* name;
        const char* address;
    };
    // Only store is overridden, names missing from the project keep their placeholders, and a name
    // with no placeholder gives an empty string.
    const Case cases[] = {
        {"store", "https://shop.example/ward"},
        {"web", "https://hollow-ward.example/"},  // a number keeps the placeholder
        {"social", "https://hollow-ward.example/community"},
        {"privacy", "https://hollow-ward.example/privacy"},
        {"appstore", "https://hollow-ward.example/store/ios"},
        {"twitter", "https://hollow-ward.example/community/twitter"},
        {"facebook", "https://hollow-ward.example/community/facebook"},
        {"bank", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::Address(c.name), c.address) << c.name;
}

TEST(ServiceSettings, ThePlatformAndBuildKindAreThoseBuiltForUnlessTheStateSaysOtherwise) {
    ProjectWorld p("{}");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
    EXPECT_FALSE(Application::isMobilePlatform());
#ifdef NDEBUG
    // With nothing set in the state, the build kind follows NDEBUG, so the expected answer depends
    // on how the test is compiled.
    EXPECT_FALSE(Application::isDevelopmentBuild());
#else
    EXPECT_TRUE(Application::isDevelopmentBuild());
#endif
    for (RuntimePlatform phone : {RuntimePlatform::Android, RuntimePlatform::IPhone}) {
        // Written straight into the live state; the next Application call sees it without a new
        // World.
        p.world->app().platform = phone;
        EXPECT_EQ(Application::platform(), phone);
        EXPECT_TRUE(Application::isMobilePlatform());
    }
    // Trying both values means one of them contradicts the compiled build kind, whichever that is.
    for (bool development : {true, false}) {
        p.world->app().developmentBuild = development;
        EXPECT_EQ(Application::isDevelopmentBuild(), development);
    }
}

}  // namespace
}  // namespace hw
