/*
 * Plays stages 5 to 10 of the second level, most of them by time alone. Stage 5 mixes fixed pauses
 * with random waits, so it is recorded frame by frame and then compared with a table of bounds
 * instead of exact times. The seed given to StoryLevel makes such a recording repeatable. The
 * later stages are entered directly with GoToStage and checked at fixed moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "interaction/objDoor.h"
#include "platform/headset/ScreenFader.h"
#include "support/StoryLevel.h"

namespace ward {
namespace {

using test::Frames;
using test::Mode;
using test::StoryLevel;

// Reached through its parent's transform, because the television is switched off for part of the
// stage and must be found then too.
hw::GameObject& Tv(StoryLevel& level) {
    return level.object("Objects/Enable").transform().Find("TV_Asylum")->gameObject();
}

// The frames in which the television was switched, and the frame of "Go To Stage 6", over
// the whole of stage 5.
struct Flickers {
    std::vector<long> switches;
    // -1 stands for an event that was not seen.
    long musicFrame = -1;
    long nextStage = -1;
};

Flickers RecordStage5(uint32_t seed) {
    StoryLevel level(Mode::Touchscreen, seed);
    level.Open(2);
    Flickers out;
    // The music is looked for only right after opening. Without an advert it must play by then, so
    // a late start shows as -1.
    out.musicFrame = level.playing("Music1") ? level.world.frameCount() : -1;
    bool on = Tv(level).activeSelf();
    // Ends at the next stage or after 60 s of game time, so a stage that hangs fails the test
    // through nextStage = -1 instead of looping forever.
    while (level.FrameOf("Go To Stage 6") < 0 && level.world.frameCount() < Frames(60)) {
        level.world.Step();
        // Compares with the last known state, so one entry is recorded per switch, in either
        // direction.
        if (Tv(level).activeSelf() != on) {
            on = !on;
            out.switches.push_back(level.world.frameCount());
        }
    }
    out.nextStage = level.FrameOf("Go To Stage 6");
    return out;
}

TEST(Stage5Test, TheTelevisionFlickersWithinItsBoundsAndTheNextStageFollows) {
    // Between switch i and i + 1: a random wait's longest length, or a fixed pause (negative).
    const std::vector<double> spans = {3, 1, 1, -3, 3, -10, 1, 1, 2, -20, 3};
    std::vector<std::vector<long>> runs;
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        const Flickers f = RecordStage5(seed);
        EXPECT_EQ(f.musicFrame, 1);
        ASSERT_EQ(f.switches.size(), spans.size() + 1);
        // The first switch has no switch before it, so its 7 s are measured from the music.
        EXPECT_NEAR(f.switches[0] - f.musicFrame, Frames(7), 1);
        long randomTotal = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            const long frames = f.switches[i + 1] - f.switches[i];
            if (spans[i] < 0) {
                EXPECT_NEAR(frames, Frames(-spans[i]), 1) << "pause " << i;
                continue;
            }
            // Collects only the random part; the fixed pauses have left the loop body before this.
            randomTotal += frames;
            EXPECT_GE(frames, Frames(0.2)) << "wait " << i;
            EXPECT_LE(frames, Frames(spans[i]) + 1) << "wait " << i;
        }
        EXPECT_NEAR(f.nextStage - f.switches.back(), Frames(5), 1);
        // The fixed times are 7 + 3 + 10 + 20 + 5 = 45 s. Adding the random waits actually drawn
        // gives the whole length, with a few frames for the rounding of the single waits.
        EXPECT_NEAR(f.nextStage - f.musicFrame, Frames(45) + randomTotal, 6);
        runs.push_back(f.switches);
    }
    // Drawn afresh: other seeds give other flickers, and a seed repeats its own.
    EXPECT_NE(runs[0], runs[1]);
    EXPECT_EQ(RecordStage5(1).switches, runs[0]);
}

TEST(Stage5Test, WithTheTelevisionGoneTheNextStageComesFortyFiveSecondsAfterTheMusic) {
    StoryLevel level(Mode::TouchscreenWithAds);
    level.Open(2);
    EXPECT_EQ(level.events("Level_2"), 1);
    EXPECT_TRUE(level.world.log().Contains("Saved!"));
    const long music = level.FramesUntil([&] { return level.playing("Music1"); }, 1);
    EXPECT_NEAR(music, Frames(0.5), 1) << "after the advert's wait";
    EXPECT_TRUE(level.playing("Wakeup"));
    const long musicFrame = level.world.frameCount();
    level.Run(2.0);
    // Two seconds in, before the first switch at 7 s. The stage must cope with its object
    // vanishing: the random waits drop out, the fixed pauses stay, and the end comes at 45 s plus
    // a few frames.
    level.world.Destroy(Tv(level));
    level.Run(50.0);
    EXPECT_NEAR(level.FrameOf("Go To Stage 6") - musicFrame, Frames(45), 5);
    EXPECT_EQ(level.management().Stage, 6);
}

TEST(Stage5Test, ItsEndStartsTheStageAfterTheOneTheLevelHoldsThen) {
    StoryLevel level(Mode::Touchscreen);
    level.Open(2);
    level.Run(10.0);
    // Stage 5's routine keeps running after this jump. When it ends it adds one to the stage held
    // at that moment, so 7 becomes 8 and stage 6 is never entered.
    level.management().GoToStage(7);  // a trigger moved the story on meanwhile
    // 45 s of pauses and at most 17 s of flicker after the start.
    EXPECT_GT(level.FramesUntil([&] { return level.management().Stage == 8; }, 55), 0);
    EXPECT_FALSE(level.world.log().Contains("Go To Stage 6"));
    EXPECT_TRUE(level.playing("Radio_Voice"));
}

TEST(Stage8Test, TheRadioPlaysAndFifteenSecondsLaterDoor2Opens) {
    StoryLevel level(Mode::Touchscreen);
    level.Open(2);
    level.management().GoToStage(8);
    EXPECT_TRUE(level.playing("Radio_Voice"));
    EXPECT_FLOAT_EQ(level.audio("Radio_Voice").volume(), 0.0f) << "fading in over 2 s";
    objDoor& door = *level.object("Door_2/Hinge").GetComponent<objDoor>();
    const hw::Quaternion closed = door.transform().rotation();
    // The limit lies one second above the expected 15 s, so a door that stays shut fails the check
    // below soon.
    const long frames = level.FramesUntil([&] { return door.doorStatus == 1; }, 16);
    EXPECT_NEAR(frames, Frames(15), 1);
    EXPECT_EQ(level.management().Stage, 9);
    // Stage 9 opens the door in the frame it begins, with no wait of its own.
    EXPECT_EQ(level.FrameOf("Go To Stage 9"), level.world.frameCount());
    level.Run(1.5);
    EXPECT_GT(hw::Quaternion::Angle(closed, door.transform().rotation()), 45.0f) << "swinging open";
}

TEST(Stage9Test, ADoor2WithoutADoorIsNamedAndNothingElseHappens) {
    StoryLevel level(Mode::Touchscreen);
    level.Open(2);
    hw::GameObject& hinge = level.object("Door_2/Hinge");
    level.world.Destroy(*hinge.GetComponent<objDoor>());
    // One frame passes so that the component is gone when the stage looks for it. The object
    // "Door_2" is still there, which leads to a different message than a missing object.
    level.world.Step();
    level.management().GoToStage(9);
    EXPECT_TRUE(level.world.log().Contains("Stage object has no objDoor: Door_2"));
}

TEST(Stage10Test, TheEyesCloseTheRadioFadesAndLevel3Follows) {
    StoryLevel level(Mode::Touchscreen);
    level.Open(2);
    level.management().GoToStage(8);
    // Longer than the radio's 2 s fade-in, so the fade-out of stage 10 starts from nearly its full
    // 0.9.
    level.Run(3.0);
    level.management().GoToStage(10);
    hw::ScreenFader& eyes = test::EyesOf(level.world);
    EXPECT_TRUE(eyes.fading());
    level.Run(1.1);
    EXPECT_FLOAT_EQ(eyes.currentAlpha(), 1.0f) << "closed in 1 s";
    EXPECT_TRUE(level.playing("Radio_Voice"));
    EXPECT_LT(level.audio("Radio_Voice").volume(), 0.1f);
    level.Run(0.95);  // 2.05 s: stopped, its volume back
    EXPECT_FALSE(level.playing("Radio_Voice"));
    // The volume returned is the one held when the fade-out began. The fade-in ended just below
    // 0.9, hence the tolerance.
    EXPECT_NEAR(level.audio("Radio_Voice").volume(), 0.9f, 0.02f);
    EXPECT_EQ(level.world.activeScene().name(), "Level_2");
    level.Run(1.0);
    EXPECT_EQ(level.world.activeScene().name(), "Level_3");
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 11"));
}

}  // namespace
}  // namespace ward
