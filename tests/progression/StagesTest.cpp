/*
 * Checks when a level's stages start, in which frame their steps run, and what the routines for
 * moving the player, leaving a level and dying do. Stages 900 to 902 are registered once for the
 * whole program and write frame numbers into a global journal, which Level empties when it is
 * built. A test makes the settings if it wants them and only then opens a generated scene, because
 * startup reads them. After that it steps the world by hand at 60 frames a second and compares
 * journal, log and scene.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "player/Gun.h"
#include "progression/Management.h"
#include "progression/Stages.h"
#include "support/LevelFixture.h"
#include "ui/TouchMenu.h"

namespace ward {

namespace {

using test::TempFolder;

// Test stages far above the story's numbers: each notes the frame of its first step and
// of its second, one frame later.
struct StageJournal {
    std::vector<std::pair<int, long>> first, second;
};
StageJournal journal;

hw::Routine Noting(int n) {
    journal.first.emplace_back(n, hw::Time::frameCount());
    co_await hw::NextFrame();
    journal.second.emplace_back(n, hw::Time::frameCount());
}

// Runs during static initialisation, ahead of the tests. The lambda given to DefineStage is no
// coroutine itself: it passes `n` by value to Noting, whose own frame keeps it across the wait.
[[maybe_unused]] const bool defined = [] {
    for (int n : {900, 901, 902}) Stages::DefineStage(n, [n](Stages&) { return Noting(n); });
    return true;
}();

struct Level {
    // Declared before `world`, whose options are built from it; the folder thus also outlives the
    // world on destruction.
    TempFolder data;
    hw::World world{test::OptionsFor(data)};
    Settings* settings = nullptr;

    Level() {
        journal = {};
        test::UseFastStorage(world);
    }
    void WithSettings(const std::function<void(Settings&)>& configure = {},
                      bool withAdService = false) {
        settings = &test::MakeSettings(world, configure, withAdService);
    }
    void Open(const test::LevelPlan& plan = {}) {
        // LoadSceneNow returns an error text, empty on success. The step after it runs the level's
        // first frame, which the journal notes as frame 1.
        ASSERT_EQ(world.LoadSceneNow(test::WriteLevel(data, plan)), "");
        world.Step();
    }
    Management& management() {
        return *world.FindWithTag("Management")->GetComponent<Management>();
    }
    Stages& stages() { return *world.FindWithTag("Management")->GetComponent<Stages>(); }
    Player& player() { return test::PlayerOf(world); }
    size_t StageLines() {
        size_t n = 0;
        for (const auto& line : world.log().lines())
            if (line.text.starts_with("Go To Stage")) ++n;
        return n;
    }
    // Steps until `seconds` of game time have passed since now (60 frames a second).
    void Run(double seconds) { world.Steps(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST(StagesTest, StageNumbersOfZeroAndBelowStartNothingAndSayNothing) {
    Level level;
    level.WithSettings();
    level.Open({.stage = -1});
    EXPECT_EQ(level.StageLines(), 0u);
    level.stages().NextStage(0);
    level.stages().NextStage(-1);
    level.management().GoToStage(0);
    EXPECT_EQ(level.StageLines(), 0u);
    EXPECT_TRUE(journal.first.empty());
}

TEST(StagesTest, ANumberWithoutARoutineIsLoggedButStartsNothing) {
    Level level;
    level.WithSettings();
    level.Open({.stage = 777});
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 777"));
    EXPECT_TRUE(journal.first.empty());
}

TEST(StagesTest, TheFirstStageStartsBeforeTheFirstFrameEnds) {
    Level level;
    level.WithSettings();
    level.Open({.stage = 900});
    EXPECT_EQ(journal.first, (std::vector<std::pair<int, long>>{{900, 1}}));
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 900"));
}

TEST(StagesTest, TwoNextStageCallsInOneFrameStartTwoStagesThatBothRunOn) {
    Level level;
    level.WithSettings();
    level.Open({.stage = 900});
    // Lets stage 900 take its second step first, in frame 2, so the frame noted next belongs to
    // the two calls alone.
    level.world.Step();
    const long frame = level.world.frameCount();
    level.management().GoToNextStage();
    level.management().GoToNextStage();
    EXPECT_EQ(level.management().Stage, 902);
    // Each first step ran inside its call, in this frame, and the log says so in order.
    EXPECT_EQ(journal.first,
              (std::vector<std::pair<int, long>>{{900, 1}, {901, frame}, {902, frame}}));
    EXPECT_EQ(level.world.log().lines().back().text, "Go To Stage 902");
    level.world.Step();
    EXPECT_EQ(journal.second,
              (std::vector<std::pair<int, long>>{{900, 2}, {901, frame + 1}, {902, frame + 1}}));
}

TEST(StagesTest, GoToStageJumps) {
    Level level;
    level.WithSettings();
    level.Open({.stage = 5});
    level.management().GoToStage(901);
    EXPECT_EQ(level.management().Stage, 901);
    // The single entry also shows that 900, which lies between 5 and 901, was not run on the way.
    EXPECT_EQ(journal.first.size(), 1u);
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 901"));
}

TEST(StagesTest, StartupAppliesTheGraphicsOnlyWithSettings) {
    for (bool withSettings : {true, false}) {
        Level level;
        // Set to 2 so that a change shows. Settings with graphics 1 give quality level 0, one
        // less; without settings the 2 must stay.
        level.world.app().qualityLevel = 2;
        if (withSettings) level.WithSettings([](Settings& s) { s.graphics = 1; });
        level.Open();
        EXPECT_EQ(level.world.app().qualityLevel, withSettings ? 0 : 2);
    }
}

TEST(StagesTest, SetPositionMovesThePlayerAndOpensTheEyes) {
    Level level;
    level.WithSettings();
    level.Open();
    hw::ScreenFader& eyes = test::EyesOf(level.world);
    eyes.SetCurrentAlpha(1);
    // The routine runs up to its first wait inside StartRoutine, so position and fade can be
    // checked before a frame has passed.
    hw::RoutineHandle move = level.stages().StartRoutine(level.stages().SetPosition({4, 0, -2}));
    EXPECT_EQ(level.player().transform().position(), (hw::Vector3{4, 0, -2}));
    EXPECT_TRUE(eyes.fading()) << "the eyes open";
    level.Run(1.0);
    EXPECT_TRUE(eyes.isOpen());
    EXPECT_TRUE(move.running());  // 1 s, then one more frame
    level.world.Steps(2);
    EXPECT_FALSE(move.running());
}

TEST(StagesTest, LoadLevelClosesTheEyesAndCarriesTheAmmunition) {
    Level level;
    level.WithSettings();
    level.Open();
    level.world.FindObjectOfType<Gun>()->SetAmmo(11);
    // The next scene brings 2 rounds of its own; the 11 carried ones must replace them.
    std::string next = test::WriteLevel(level.data, {.scene = "Level_4", .stage = 13, .ammo = 2});
    hw::ScreenFader& eyes = test::EyesOf(level.world);
    ASSERT_TRUE(eyes.isOpen());
    level.stages().StartRoutine(StagesTestAccess::LoadLevel(level.stages(), next));
    EXPECT_TRUE(eyes.fading()) << "the eyes close";
    // Run(0.9) is 54 frames, just short of the one-second fade: no ammunition is stored yet and
    // the old scene still stands. Another 0.2 second carries it past the change.
    level.Run(0.9);
    EXPECT_GT(eyes.currentAlpha(), 0.8f);
    EXPECT_EQ(level.settings->_Ammunition, 0);
    EXPECT_EQ(level.world.activeScene().name(), "Level_3");
    level.Run(0.2);
    EXPECT_EQ(level.settings->_Ammunition, 11);
    EXPECT_EQ(level.world.activeScene().name(), "Level_4");
    level.world.Step();
    // The gun of the old scene is gone, so it is looked up again. The 11 rounds fill the magazine
    // to 8 and leave 3 in reserve.
    Gun& gun = *level.world.FindObjectOfType<Gun>();
    EXPECT_EQ(gun._Ammo, 8);
    EXPECT_EQ(gun._AmmoBackup, 3);
}

TEST(StagesTest, ALevelEnteredWithNothingCarriedKeepsTheScenesMagazine) {
    Level level;
    level.WithSettings();
    // The carried count is still 0 here, and that must leave the scene's 3 rounds in place instead
    // of emptying the magazine.
    level.Open({.ammo = 3});
    Gun& gun = *level.world.FindObjectOfType<Gun>();
    EXPECT_EQ(gun._Ammo, 3);
    EXPECT_EQ(gun._AmmoBackup, 0);
}

// `useVR` reaches the settings only when `settings` is true. Without settings the death scene is
// expected too, as the "DeveloperMode" row shows.
struct DeathCase {
    const char* name;
    bool settings;
    bool useVR;
    bool deathScene;  // else the touch menu's death panel
    friend void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }
};

class DeathTest : public ::testing::TestWithParam<DeathCase> {};

TEST_P(DeathTest, TwoSecondsAfterTheHit) {
    const DeathCase& c = GetParam();
    Level level;
    if (c.settings) level.WithSettings([&](Settings& s) { s.useVR = c.useVR; }, true);
    level.Open();
    // As the player's hit does it: the sequence runs on the player component.
    level.player().StartRoutine(level.stages().Death());
    // 117 frames, just before the two seconds are up; the next 6 frames bring the total to 2.05
    // seconds.
    level.Run(1.95);
    EXPECT_EQ(level.world.activeScene().name(), "Level_3");
    TouchMenu& menu = *level.world.FindObjectOfType<TouchMenu>(true);
    EXPECT_EQ(menu.activeMenu(), nullptr);
    level.Run(0.1);
    if (c.deathScene) {
        EXPECT_EQ(level.world.activeScene().name(), "Level_End_Death");
        // `menu` belongs to the scene that was just left, so the checks below must not use it.
        return;
    }
    EXPECT_EQ(level.world.activeScene().name(), "Level_3");
    ASSERT_NE(menu.activeMenu(), nullptr);
    EXPECT_EQ(menu.activeMenu()->name(), "Death");
    EXPECT_TRUE(menu.activeMenu()->activeInHierarchy());
    EXPECT_FALSE(level.world.Find("Player/Interface/TouchControls"));
    EXPECT_FLOAT_EQ(level.world.time().timeScale(), 0.00001f);
    EXPECT_EQ(level.world.Find("Player/Interface/TouchMenu")
                  ->GetComponent<hw::AudioSource>()
                  ->oneShots()
                  .size(),
              1u);  // the click
    // The death panel asks for an advert.
    EXPECT_TRUE(level.world.log().Contains("Show Interstitial"));
}

INSTANTIATE_TEST_SUITE_P(Modes, DeathTest,
                         ::testing::Values(DeathCase{"VR", true, true, true},
                                           DeathCase{"Touchscreen", true, false, false},
                                           DeathCase{"DeveloperMode", false, false, true}),
                         [](const ::testing::TestParamInfo<DeathCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(StagesTest, TouchscreenDeathWithoutATouchMenuDoesNothingMore) {
    Level level;
    level.WithSettings();
    level.Open({.withTouchMenu = false});
    level.player().StartRoutine(level.stages().Death());
    // Runs half a second past the usual moment, so a late change to the death scene would be
    // caught.
    level.Run(2.5);
    EXPECT_EQ(level.world.activeScene().name(), "Level_3");
}

}  // namespace
}  // namespace ward
