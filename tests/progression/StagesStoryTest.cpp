// The stages of "Level_5" to "Level_7": the lift, the basement, the courtyard and the end.
#include <gtest/gtest.h>

#include "platform/headset/ScreenFader.h"
#include "player/Player.h"
#include "support/CaseName.h"
#include "support/StoryLevel.h"
#include "ui/TouchMenu.h"

namespace ward {

namespace {

using test::Mode;
using test::StoryLevel;
using test::TookAbout;

// Looked up anew at each call, as a test may have changed scene since the last one. The result is
// dereferenced unchecked, so the open level must hold a fader.
hw::ScreenFader& Eyes(StoryLevel& level) {
    return *level.world.FindObjectOfType<hw::ScreenFader>();
}

// One row per level. Right after the level opens, the sources in `atOnce` must already play at
// volume zero; `then` must start about `after` seconds later.
struct LaterFirstStage {
    const char* name;
    const char* scene;
    const char* event;  // none at the last level
    std::vector<const char*> atOnce;
    const char* then;
    double after;
    friend void PrintTo(const LaterFirstStage& c, std::ostream* os) { *os << c.name; }
};

class LaterFirstStageTest : public ::testing::TestWithParam<LaterFirstStage> {};

TEST_P(LaterFirstStageTest, SavesWithoutAnAdvertAndStartsItsSounds) {
    const LaterFirstStage& c = GetParam();
    StoryLevel level(Mode::TouchscreenWithAds);
    level.Open(c.scene);
    EXPECT_TRUE(level.world.log().Contains("Saved!"));
    hw::Analytics& analytics = level.world.Module<hw::Analytics>();
    // An event may still be held or already written, so the two counts are added. A null `event`
    // demands a total of 0, which rules out an event of any name.
    EXPECT_EQ(analytics.heldCount() + analytics.writtenCount(), c.event ? 1 : 0);
    if (c.event) {
        EXPECT_EQ(level.events(c.event), 1);
    }
    // No interstitial and so no wait, even with an advertising service.
    EXPECT_FALSE(level.world.log().Contains("AllowAds"));
    for (const char* name : c.atOnce) {
        EXPECT_TRUE(level.audio(name).isPlaying()) << name;
        EXPECT_FLOAT_EQ(level.audio(name).volume(), 0.0f) << name << " fades in";
    }
    EXPECT_TRUE(TookAbout(level.SecondsUntil([&] { return level.playing(c.then); }), c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LaterFirstStageTest,
    ::testing::Values(
        LaterFirstStage{"Stage18", "Level_5", "Level_5", {"Music1"}, "ElevatorStop", 0.4},
        LaterFirstStage{"Stage22", "Level_6", "Level_6", {"Music1"}, "ElevatorStop", 1.0},
        LaterFirstStage{"Stage25", "Level_7", nullptr, {"Music1", "Outside"}, "CloseDoor", 1.0}),
    hw::test::CaseName());

// Five of ten seconds bring "Music1" half way to its full 0.6, hence 0.3. "ElevatorStop" began at
// about 0.4 seconds and is near 0.9 by then.
TEST(StagesLevel5Test, Stage18FadesTheMusicInOverTenSeconds) {
    StoryLevel level(Mode::Touchscreen);
    level.Open("Level_5");
    level.Run(5);
    EXPECT_NEAR(level.audio("Music1").volume(), 0.3f, 0.02f);
    EXPECT_NEAR(level.audio("ElevatorStop").volume(), 0.9f, 0.05f);
}

TEST(StagesLevel5Test, Stage19MovesTheLevelOnToStage20AfterNineSeconds) {
    StoryLevel level(Mode::Touchscreen);
    level.Open("Level_5");
    level.management().GoToStage(19);
    EXPECT_TRUE(TookAbout(level.SecondsUntil([&] { return level.management().Stage == 20; }), 9));
    EXPECT_EQ(level.world.log().lines().back().text, "Go To Stage 20");
}

TEST(StagesLevel5Test, Stage21StopsTheMusicAfterTwoSecondsWhileItsFadeRunsOn) {
    StoryLevel level(Mode::Touchscreen);
    level.Open("Level_5");
    // Eleven seconds outlast the ten-second fade-in, so the fade-out measured below starts from a
    // steady 0.6.
    level.Run(11);  // "Music1" is in
    const float music = level.audio("Music1").volume();
    ASSERT_NEAR(music, 0.6f, 0.01f);
    const double start = level.Now();
    level.management().GoToStage(21);
    EXPECT_TRUE(level.audio("ElevatorStart").isPlaying());

    // 1.9 of ten seconds is 19 per cent of the fade: 0.6 * 0.81 is about 0.49, and the source has
    // 0.1 second left to play.
    level.RunTo(start + 1.9);
    EXPECT_TRUE(level.audio("Music1").isPlaying());
    EXPECT_NEAR(level.audio("Music1").volume(), music * (1 - 0.19f), 0.01f);
    EXPECT_TRUE(TookAbout(
        level.TimeWhen([&] { return ![&] { return level.playing("Music1"); }(); }) - start, 2));
    // Stopped, and the ten-second fade goes on lowering it.
    level.RunTo(start + 5);
    EXPECT_FALSE(level.audio("Music1").isPlaying());
    // Half of the ten seconds leaves half the volume, 0.6 down to 0.3, although the source stopped
    // three seconds before.
    EXPECT_NEAR(level.audio("Music1").volume(), music * 0.5f, 0.01f);

    // The ride: ten seconds of "ElevatorStart", then its fade while the eyes close.
    level.RunTo(start + 9.9);
    const float ride = level.audio("ElevatorStart").volume();
    EXPECT_GT(ride, 0.8f);
    EXPECT_TRUE(Eyes(level).isOpen());
    // Half a second into the one-second fade, half the volume is left and the eyes are about half
    // closed. The next level follows when the fade ends, at 10 + 1 = 11 seconds.
    level.RunTo(start + 10.5);
    EXPECT_TRUE(level.audio("ElevatorStart").isPlaying());
    EXPECT_NEAR(level.audio("ElevatorStart").volume(), ride * 0.5f, 0.03f);
    EXPECT_GT(Eyes(level).currentAlpha(), 0.4f);
    EXPECT_TRUE(TookAbout(level.TimeWhen([&] { return level.scene() == "Level_6"; }) - start, 11));
}

struct MusicChange {
    const char* name;
    const char* scene;
    int stage;
    friend void PrintTo(const MusicChange& c, std::ostream* os) { *os << c.name; }
};

class MusicChangeTest : public ::testing::TestWithParam<MusicChange> {};

TEST_P(MusicChangeTest, Music2ComesInAsMusic1GoesOut) {
    const MusicChange& c = GetParam();
    StoryLevel level(Mode::Touchscreen);
    level.Open(c.scene);
    // Gives "Music1" time to reach the 0.6 that the half-way check relies on.
    level.Run(4);
    const double start = level.Now();
    level.management().GoToStage(c.stage);
    EXPECT_TRUE(level.audio("Music2").isPlaying());
    EXPECT_FLOAT_EQ(level.audio("Music2").volume(), 0.0f);
    level.RunTo(start + 1.5);
    // At 1.5 seconds both fades are half way: 0.6 down to 0.3, and zero up to 0.4 of 0.8. That
    // fits fades of three seconds, so the stop at two seconds cuts the outgoing one short.
    EXPECT_NEAR(level.audio("Music1").volume(), 0.6f * 0.5f, 0.02f);
    EXPECT_NEAR(level.audio("Music2").volume(), 0.8f * 0.5f, 0.02f);
    EXPECT_TRUE(TookAbout(
        level.TimeWhen([&] { return ![&] { return level.playing("Music1"); }(); }) - start, 2));
}

INSTANTIATE_TEST_SUITE_P(Levels, MusicChangeTest,
                         ::testing::Values(MusicChange{"Stage23", "Level_6", 23},
                                           MusicChange{"Stage26", "Level_7", 26}),
                         hw::test::CaseName());

TEST(StagesLevel6Test, Stage24FadesTheMusicAndLeavesForLevel7) {
    StoryLevel level(Mode::Touchscreen);
    level.Open("Level_6");
    level.management().GoToStage(23);
    // Lets "Music2" settle first; otherwise its fade-in could still change the volume that the
    // check at 0.9 seconds expects to find unchanged.
    level.Run(4);
    const float music = level.audio("Music2").volume();
    const double start = level.Now();
    level.management().GoToStage(24);
    // The stage holds everything for one second, then fades music and view for another: nothing
    // has changed at 0.9, half the volume is left at 1.5, and the next scene comes at 2.
    level.RunTo(start + 0.9);
    EXPECT_FLOAT_EQ(level.audio("Music2").volume(), music);
    EXPECT_TRUE(Eyes(level).isOpen());
    level.RunTo(start + 1.5);
    EXPECT_NEAR(level.audio("Music2").volume(), music * 0.5f, 0.03f);
    EXPECT_TRUE(TookAbout(level.TimeWhen([&] { return level.scene() == "Level_7"; }) - start, 2));
    level.world.Step();
    EXPECT_EQ(level.management().Stage, 25);
}

struct StoryEnd {
    const char* name;
    Mode mode;
    bool closingScene;  // else the touch menu's end panel
    friend void PrintTo(const StoryEnd& c, std::ostream* os) { *os << c.name; }
};

class Stage27Test : public ::testing::TestWithParam<StoryEnd> {};

TEST_P(Stage27Test, TheEndPlaysInTheDarkThenClosesTheStory) {
    const StoryEnd& c = GetParam();
    StoryLevel level(c.mode);
    level.Open("Level_7");
    // Stage 26 brings in "Music2", so that its silence three seconds into the end is a real
    // change.
    level.management().GoToStage(26);
    level.Run(4);
    const double start = level.Now();
    level.management().GoToStage(27);
    Player& player = test::PlayerOf(level.world);
    // These checks follow the call with no frame between, so the event, the closing eyes, the
    // hidden interface and the "End" sound all belong to the stage's first step.
    EXPECT_EQ(level.events("Level_FullGameEnd"), 1);
    EXPECT_TRUE(Eyes(level).fading()) << "the eyes close";
    EXPECT_FALSE(player._Interface->activeSelf()) << "no controls, no interface";
    EXPECT_TRUE(level.audio("End").isPlaying());

    level.RunTo(start + 3);
    EXPECT_FALSE(level.audio("Music2").isPlaying());
    EXPECT_FALSE(level.audio("Outside").isPlaying());
    const float end = level.audio("End").volume();
    EXPECT_GT(end, 0.85f);

    TouchMenu& menu = *level.world.FindObjectOfType<TouchMenu>(true);
    // Just short of the 29-second mark, where the modes part: no panel yet, and "End" still at the
    // volume it had at three seconds.
    level.RunTo(start + 28.9);
    EXPECT_EQ(menu.activeMenu(), nullptr);
    EXPECT_FLOAT_EQ(level.audio("End").volume(), end);
    if (c.closingScene) {
        // Half of the last one-second fade. The scene changes at 29 + 1 = 30 seconds, with the
        // interface still hidden.
        level.RunTo(start + 29.5);
        EXPECT_NEAR(level.audio("End").volume(), end * 0.5f, 0.03f);
        EXPECT_FALSE(player._Interface->activeSelf());
        EXPECT_TRUE(TookAbout(
            level.TimeWhen([&] { return level.scene() == "Level_End_FullGame"; }) - start, 30));
    } else {
        EXPECT_TRUE(TookAbout(level.TimeWhen([&] { return menu.activeMenu(); }) - start, 29));
        EXPECT_EQ(menu.activeMenu()->name(), "GameEnd");
        EXPECT_TRUE(player._Interface->activeSelf()) << "the controls are back";
        EXPECT_TRUE(level.audio("End").isPlaying());
        // Running on must not change the scene: on a touchscreen the story rests at the panel
        // while "End" plays.
        level.Run(2);
        EXPECT_EQ(level.scene(), "Level_7");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Stage27Test,
                         ::testing::Values(StoryEnd{"VR", Mode::VR, true},
                                           StoryEnd{"Headset", Mode::Headset, true},
                                           StoryEnd{"Touch", Mode::Touchscreen, false},
                                           StoryEnd{"Developer", Mode::Developer, true}),
                         hw::test::CaseName());

}  // namespace

}  // namespace ward
