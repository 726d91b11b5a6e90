/*
 * Exercises the settings object from creation to shutdown: what it reads from and writes to the
 * save store, how it outlives levels and duplicates, how it applies graphics, and how launch
 * options create it. Each test or table row declares a fresh temporary folder first and a world on
 * it second, so no saved state leaks between them and the world is destroyed before its folder.
 * Values a test plants in the callback given to MakeSettings are there before the creation steps
 * run, while values set on the returned reference come after loading.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/analytics/Analytics.h"
#include "platform/core/LaunchHooks.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/storage/SaveStorage.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeSettings.h"
#include "support/LevelFixture.h"

namespace ward {
namespace {

using test::MakeSettings;
using test::TempFolder;

// Simulates two runs on one folder. The inner block destroys the first world before the second is
// built, so whatever the second settings object knows must have come through storage. The graphics
// value 1 differs from the initial 2, so reading 1 back proves a load, whereas the slot falls from
// 2 to its initial 1 because it is not part of the record.
TEST(SettingsTest, PreferencesSurviveARestartAndNothingElseDoes) {
    TempFolder data;
    {
        hw::World world(test::OptionsFor(data));
        Settings& s = MakeSettings(world);
        s.difficulty = 3;
        s.graphics = 1;
        s.useVR = true;
        s._SavegameSlot = 2;
        s._Ammunition = 7;
        s.loadNextStage = true;
        s.xAxis = "Axis 4";
        // Nothing calls SaveSettings here; the pause event alone has to trigger the write, and it
        // must come after all the assignments above to capture them.
        world.SendApplicationPause(true);
    }
    hw::World world(test::OptionsFor(data));
    Settings& s = MakeSettings(world);
    EXPECT_EQ(s.difficulty, 3);
    EXPECT_EQ(s.graphics, 1);
    EXPECT_FALSE(s.useVR);
    EXPECT_EQ(s._SavegameSlot, 1);
    EXPECT_EQ(s._Ammunition, 0);
    EXPECT_FALSE(s.loadNextStage);
    EXPECT_EQ(s.xAxis, "");
    // The record holds exactly the two preferences.
    auto record = hw::SaveStore::Current().Load<hw::SaveTypeSettings>(SaveKeys::kSettings);
    // This check has to be fatal, because the next line dereferences the optional.
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, (hw::SaveTypeSettings{3, 1}));
}

// Every row changes graphics to 3, fires one event and then looks for a record. The "nothing" row
// is the control: it shows that neither creating the object nor changing a field writes by itself,
// so a record in another row is owed to its event.
TEST(SettingsTest, WhenThePreferencesAreWritten) {
    struct Case {
        const char* what;
        std::function<void(hw::World&, Settings&)> act;
        bool written;
    };
    const Case cases[] = {
        {"paused", [](hw::World& w, Settings&) { w.SendApplicationPause(true); }, true},
        {"resumed", [](hw::World& w, Settings&) { w.SendApplicationPause(false); }, false},
        {"quit", [](hw::World& w, Settings&) { w.SendApplicationQuit(); }, true},
        {"SaveSettings", [](hw::World&, Settings& s) { s.SaveSettings(); }, true},
        {"nothing", [](hw::World&, Settings&) {}, false},
    };
    for (const Case& c : cases) {
        TempFolder data;
        hw::World world(test::OptionsFor(data));
        Settings& s = MakeSettings(world);
        s.graphics = 3;
        c.act(world, s);
        auto record = hw::SaveStore::Current().Load<hw::SaveTypeSettings>(SaveKeys::kSettings);
        EXPECT_EQ(record.has_value(), c.written) << c.what;
        // The presence check above is not fatal, so this guard keeps a missing record from being
        // dereferenced, and the remaining rows still run.
        if (record) {
            EXPECT_EQ(record->_Graphics, 3) << c.what;
        }
    }
}

// With no record to load, loading must leave the fields as they are: difficulty keeps the 1
// planted by the callback and graphics its initial 2. The last check makes sure that creation does
// not store these defaults, which would make a first run look like a later one.
TEST(SettingsTest, FirstRunKeepsTheSceneValues) {
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    Settings& s = MakeSettings(world, [](Settings& fresh) { fresh.difficulty = 1; });
    EXPECT_EQ(s.difficulty, 1);
    EXPECT_EQ(s.graphics, 2);
    EXPECT_FALSE(hw::SaveStore::Current().Exists(SaveKeys::kSettings));
}

TEST(SettingsTest, CreationSteps) {
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    // Only OculusVR is set, so the useVR checked next must have been derived from it during
    // creation. That works only because the callback runs before the creation steps.
    Settings& s = MakeSettings(world, [](Settings& fresh) { fresh.OculusVR = true; });
    EXPECT_TRUE(s.useVR);
    EXPECT_TRUE(world.app().neverSleep);
    EXPECT_TRUE(world.log().Contains("Path : " + data.path().string()));
    EXPECT_EQ(s.initialResolution().width, world.app().screen.width);
    EXPECT_EQ(s.initialResolution().height, world.app().screen.height);
    EXPECT_TRUE(s.gameObject().scene().isPersistent());
}

// Two settings objects can exist for a moment, for instance when a scene brings its own copy. The
// second goes through its full creation, which is why the path is logged twice, and is gone after
// the next step. The first stays the one that Find returns, with its unsaved choices intact.
TEST(SettingsTest, ASecondCopyLoadsThenDisappearsAndTheFirstKeepsItsChoices) {
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    Settings& first = MakeSettings(world);
    first.useVR = true;
    first._SavegameSlot = 3;
    first._Ammunition = 12;
    first.difficulty = 3;
    first.SaveSettings();
    // Held through a Ref rather than a plain reference because the object is destroyed during the
    // step below; the Ref then tests false instead of dangling.
    hw::Ref<Settings> second = &MakeSettings(world);
    EXPECT_EQ(second->difficulty, 3);  // its creation steps ran, LoadSettings included
    EXPECT_EQ(world.log().Count("Path : " + data.path().string()), 2u);
    world.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Settings::Find(), &first);
    EXPECT_TRUE(first.useVR);
    EXPECT_EQ(first._SavegameSlot, 3);
    EXPECT_EQ(first._Ammunition, 12);
}

// Loads the same level twice with a step after each load, so the object has to survive both
// entering a level and replacing one. The Ref is tested before it is read, since a destroyed
// object would otherwise be dereferenced.
TEST(SettingsTest, TheSettingsObjectSurvivesALevelChange) {
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    hw::Ref<Settings> s = &MakeSettings(world);
    s->_Ammunition = 4;
    std::string level = test::WriteLevel(data, {});
    ASSERT_EQ(world.LoadSceneNow(level), "");
    world.Step();
    ASSERT_EQ(world.LoadSceneNow(level), "");
    world.Step();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->_Ammunition, 4);
}

// One row of the graphics table: the settings going in, the engine's quality level before and
// after, and the name of the player operation expected to run. Quality levels count from 0 while
// the graphics preference counts from 1, so graphics 3 ends at quality 2.
struct GraphicsCase {
    const char* name;
    int graphics;
    bool useVR;
    int qualityBefore;
    int qualityAfter;
    const char* postProcessing;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const GraphicsCase& c, std::ostream* os) { *os << c.name; }
};

class UpdateGraphicsTest : public ::testing::TestWithParam<GraphicsCase> {};

TEST_P(UpdateGraphicsTest, QualityAndPostProcessing) {
    const GraphicsCase& c = GetParam();
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    Settings& s = MakeSettings(world);
    // The smallest rig the player's post-processing switch works on: its camera first.
    hw::GameObject& rig = world.CreateGameObject("Player");
    rig.SetTag("Playr");
    hw::GameObject& cam = world.CreateGameObject("Camera", &rig.transform());
    cam.SetTag("MainCamera");
    cam.AddComponent<hw::Camera>();
    auto& post = cam.AddComponent<hw::PostProcessing>();
    rig.AddComponent<Player>();
    const bool enable = std::string(c.postProcessing) == "EnablePostProcessing";
    post.SetEnabled(!enable);  // so that the call shows
    s.graphics = c.graphics;
    s.useVR = c.useVR;
    world.app().qualityLevel = c.qualityBefore;
    // Cleared so that the flag can serve as a probe: it is expected to turn true only if
    // UpdateGraphics really sets a level. For MidAlreadySet, 1 stays 1 and the flag must remain
    // false; for MidFromLow, 0 becomes 1 and it must be true.
    world.app().qualityExpensiveChanges = false;
    s.UpdateGraphics();
    EXPECT_EQ(world.app().qualityLevel, c.qualityAfter);
    // A level that already matches is not set again.
    EXPECT_EQ(world.app().qualityExpensiveChanges, c.qualityBefore != c.qualityAfter);
    EXPECT_EQ(post.enabled(), enable) << c.postProcessing;
}

// Post-processing is expected only for graphics 3 without VR, so HighTouch and HighVR differ in
// that result alone. LeastIntIsLow guards the mapping against plain subtraction, since INT_MIN - 1
// overflows a signed int. The names become part of the test names, so they must be unique and
// purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateGraphicsTest,
    ::testing::Values(GraphicsCase{"MidAlreadySet", 2, false, 1, 1, "DisablePostProcessing"},
                      GraphicsCase{"MidFromLow", 2, false, 0, 1, "DisablePostProcessing"},
                      GraphicsCase{"HighTouch", 3, false, 0, 2, "EnablePostProcessing"},
                      GraphicsCase{"HighVR", 3, true, 2, 2, "DisablePostProcessing"},
                      GraphicsCase{"LowTouch", 1, false, 2, 0, "DisablePostProcessing"},
                      GraphicsCase{"LeastIntIsLow", INT_MIN, false, 1, 0, "DisablePostProcessing"}),
    [](const ::testing::TestParamInfo<GraphicsCase>& p) { return std::string(p.param.name); });

// There is no player in this world, so the post-processing switch has nothing to act on; the call
// must still get through and turn graphics 3 into quality 2.
TEST(SettingsTest, UpdateGraphicsWithoutAPlayerOnlySetsTheQuality) {
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    Settings& s = MakeSettings(world);
    s.graphics = 3;
    s.UpdateGraphics();
    EXPECT_EQ(world.app().qualityLevel, 2);
}

TEST(SettingsTest, UpdateGraphicsRestoresTheStartResolutionOnce) {
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    // Must be set before MakeSettings, because creation records the current screen as the
    // resolution to return to.
    world.app().screen = {1280, 720, 60};
    Settings& s = MakeSettings(world);

    s.UpdateGraphics();  // unchanged screen: left alone
    EXPECT_FALSE(world.app().fullScreen);

    world.app().screen = {2560, 720, 60};  // the XR view split the screen
    s.UpdateGraphics();
    EXPECT_EQ(world.app().screen.width, 1280);
    EXPECT_EQ(world.app().screen.height, 720);
    EXPECT_TRUE(world.app().fullScreen);

    world.app().screen = {2560, 720, 60};
    s.UpdateGraphics();
    // The single restore was used up by the previous call, so the width stays at 2560. The first
    // call, which found the screen unchanged, did not use it up.
    EXPECT_EQ(world.app().screen.width, 2560);
}

// Runs the launch hooks with default options, so neither a mode nor a scene is given. The privacy
// switches must already be off at this point, before a scene is loaded.
TEST(SettingsTest, BeforeTheFirstSceneAnalyticsAndReportingAreOff) {
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    hw::LaunchOptions menuStart;
    ASSERT_EQ(hw::LaunchHooks::RunAll(world, menuStart), "");
    hw::Analytics& analytics = world.Module<hw::Analytics>();
    EXPECT_FALSE(analytics.collectionEnabled());
    EXPECT_FALSE(analytics.deviceStatsEnabled());
    EXPECT_FALSE(analytics.initializeOnStartup());
    EXPECT_TRUE(analytics.limitUserTracking());
    EXPECT_FALSE(analytics.performanceReporting());
    EXPECT_EQ(Settings::Find(), nullptr);  // the menu scene brings its own
}

// The hooks must create the settings object themselves, since no scene is loaded here to supply
// one. Each mode maps to a set of flags: "vr-gamepad" gives useVR and useController, for example,
// while "headset" gives OculusVR together with useVR.
TEST(SettingsTest, ADirectStartWithAModeMakesTheSettingsObjectFirst) {
    struct Case {
        const char* mode;
        bool oculus, vr, controller, vrTouch;
    };
    for (Case c :
         {Case{"touch", false, false, false, false}, Case{"vr", false, true, false, false},
          Case{"vr-touch", false, true, false, true}, Case{"vr-gamepad", false, true, true, false},
          Case{"headset", true, true, false, false}}) {
        TempFolder data;
        hw::World world(test::OptionsFor(data));
        test::UseFastStorage(world);
        hw::LaunchOptions launch;
        launch.mode = c.mode;
        launch.scene = "Level_1";
        launch.sceneGiven = true;
        ASSERT_EQ(hw::LaunchHooks::RunAll(world, launch), "") << c.mode;
        Settings* s = Settings::Find();
        // Fatal because the pointer is dereferenced right below; it also ends the loop, so later
        // modes are not tried after a failure.
        ASSERT_NE(s, nullptr) << c.mode;
        EXPECT_EQ(s->gameObject().name(), "Settings");
        EXPECT_TRUE(s->gameObject().scene().isPersistent());
        EXPECT_EQ(s->OculusVR, c.oculus) << c.mode;
        EXPECT_EQ(s->useVR, c.vr) << c.mode;
        EXPECT_EQ(s->useController, c.controller) << c.mode;
        EXPECT_EQ(s->useVRTouch, c.vrTouch) << c.mode;
    }
}

TEST(SettingsTest, ADirectStartWithoutAModeRunsInDeveloperMode) {
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    hw::LaunchOptions launch;
    launch.scene = "Level_1";
    launch.sceneGiven = true;
    ASSERT_EQ(hw::LaunchHooks::RunAll(world, launch), "");
    EXPECT_EQ(Settings::Find(), nullptr);
}

// --graphics: the settings' level with a mode (the level's start applies it), the engine's
// quality level in developer mode.
TEST(SettingsTest, ADirectStartTakesTheGraphicsLevelGiven) {
    // Here -1 means "not expected" in one column and "not checked" in the other. Rows with a
    // settings object skip the quality check because no level starts in this test to apply it; in
    // the other rows graphics 1 must give quality 0 at once, and 2 must give 1.
    struct Case {
        const char* mode;
        int graphics;
        int settingsGraphics;  // -1: no settings object
        int qualityLevel;
    };
    for (Case c :
         {Case{"touch", 3, 3, -1}, Case{"vr", 1, 1, -1}, Case{"", 1, -1, 0}, Case{"", 2, -1, 1}}) {
        TempFolder data;
        hw::World world(test::OptionsFor(data));
        test::UseFastStorage(world);
        hw::LaunchOptions launch;
        launch.mode = c.mode;
        launch.scene = "Level_1";
        launch.sceneGiven = true;
        launch.graphics = c.graphics;
        ASSERT_EQ(hw::LaunchHooks::RunAll(world, launch), "");
        Settings* s = Settings::Find();
        // Compares existence with expectation, so a settings object that appears in developer mode
        // fails just as a missing one does.
        ASSERT_EQ(s != nullptr, c.settingsGraphics > 0) << c.mode;
        if (s) {
            EXPECT_EQ(s->graphics, c.settingsGraphics) << c.mode;
        }
        if (c.qualityLevel >= 0) {
            EXPECT_EQ(world.app().qualityLevel, c.qualityLevel);
        }
    }
}

}  // namespace
}  // namespace ward

namespace ward {
namespace {

// The key press is fed between two steps, so the second step is the one that has to react to it.
// The flag is planted through the callback, in place before creation, and the same input must then
// request a quit only when it is false.
TEST(SettingsTest, EscapeQuitsExceptInTheHeadsetBuild) {
    for (bool headset : {false, true}) {
        test::TempFolder data;
        hw::World world(test::OptionsFor(data));
        test::MakeSettings(world, [&](Settings& s) { s.OculusVR = headset; });
        world.Step();
        world.Module<hw::InputSystem>().feed().Key(hw::KeyCode::Escape, true);
        world.Step();
        EXPECT_EQ(world.quitRequested(), !headset) << "headset " << headset;
    }
}

}  // namespace
}  // namespace ward
