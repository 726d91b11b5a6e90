/*
 * Covers the third level's stages 11 and 12, and then uses the same level for stages that belong
 * elsewhere. The first two tests measure when sounds start and when the scene changes. The last
 * one starts stages 2, 3, 5 and 9 where their objects do not exist, and checks the log line as
 * well as the steps that must still follow.
 */
#include <gtest/gtest.h>

#include "platform/headset/ScreenFader.h"
#include "support/StoryLevel.h"

namespace ward {
namespace {

using test::Frames;
using test::Mode;
using test::StoryLevel;

TEST(Stage11Test, SavesSendsLevel3AndTheCarComesASecondAfterTheOutside) {
    for (Mode mode : {Mode::TouchscreenWithAds, Mode::VR, Mode::Developer}) {
        SCOPED_TRACE(static_cast<int>(mode));
        StoryLevel level(mode);
        level.Open(3);
        EXPECT_EQ(level.world.log().Contains("Saved!"), mode != Mode::Developer);
        EXPECT_EQ(level.events("Level_3"), 1);
        // Only the touchscreen build with an advertising service waits for the advert.
        const long advert = mode == Mode::TouchscreenWithAds ? Frames(0.5) : 0;
        // Opening the level may have started the sound already; then nothing is stepped and the
        // wait counts as 0.
        const long outside = level.playing("Outside")
                                 ? 0
                                 : level.FramesUntil([&] { return level.playing("Outside"); }, 1);
        EXPECT_NEAR(outside, advert, 1);
        EXPECT_FLOAT_EQ(level.audio("Outside").volume(), 0.0f) << "fading in over 3 s";
        EXPECT_FALSE(level.playing("Car"));
        // Counted from the frame in which "Outside" began, so the advert's wait is not part of
        // this second.
        EXPECT_NEAR(level.FramesUntil([&] { return level.playing("Car"); }, 2), Frames(1), 1);
        EXPECT_FLOAT_EQ(level.audio("Car").volume(), 0.8f) << "at once, at its own volume";
    }
}

TEST(Stage12Test, TheDoorOpensAfterASecondAndAHalfAndLevel4Follows) {
    StoryLevel level(Mode::Touchscreen);
    level.Open(3);
    // Lets stage 11 play out, so its sounds and the opening eyes do not mix with stage 12.
    level.Run(5.0);
    level.management().GoToStage(12);
    hw::ScreenFader& eyes = test::EyesOf(level.world);
    const long frames = level.FramesUntil([&] { return level.playing("OpenDoor"); }, 2);
    // The sound begins 1.2 s into the stage, 72 frames. The level is left at the same time, and
    // the scene changes between 0.9 s and 1.1 s later.
    EXPECT_NEAR(frames, Frames(1.2), 1);
    EXPECT_TRUE(eyes.fading()) << "closing as the level is left";
    level.Run(0.9);
    EXPECT_EQ(level.world.activeScene().name(), "Level_3");
    level.Run(0.2);
    EXPECT_EQ(level.world.activeScene().name(), "Level_4");
}

// A level without the objects a stage names: the stage says which one it missed and goes
// on with the rest of its steps.
TEST(StagesWithoutTheirObjectsTest, NameTheMissingObjectAndGoOn) {
    // One stage whose object is absent: the line it must log, and a check, made after a wait, that
    // the stage carried on.
    struct Case {
        int stage;
        const char* line;
        double after;  // seconds until the stage's next step shows
        std::function<bool(StoryLevel&)> wentOn;
    };
    // The waits follow the stages' normal times: the move in stage 2 is done by 3.2 s, "Music2" is
    // due 1 s into stage 3, and stage 5 without a television takes its 45 s of pauses. Stage 9 has
    // no later step to look for, so its check is simply true.
    const Case cases[] = {
        {2, "Stage object not found: Zombie_Animated_Punching_1", 3.2,
         [](StoryLevel& l) {
             return (l.player().transform().position() - hw::Vector3{-16.16f, -10.344f, -66.2f})
                        .magnitude() < 0.05f;
         }},
        {3, "Stage object not found: LandscapeCanvas", 1.1,
         [](StoryLevel& l) { return l.world.log().Contains("Audio object not found: Music2"); }},
        {5, "Stage object not found: TV_Asylum", 45.2,
         [](StoryLevel& l) { return l.management().Stage == 6; }},
        {9, "Stage object not found: Door_2", 0.1, [](StoryLevel&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        StoryLevel level(Mode::Touchscreen);
        level.Open(3);
        level.Run(5.0);
        level.management().GoToStage(c.stage);
        // The missing object is reported during the call itself, before any frame runs.
        EXPECT_TRUE(level.world.log().Contains(c.line));
        level.Run(c.after);
        EXPECT_TRUE(c.wentOn(level));
    }
}

}  // namespace
}  // namespace ward
