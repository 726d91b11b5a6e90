/*
 * Plays the stages of the first level, 1 to 4, and checks what happens on which frame. Each test
 * opens the level, lets it settle, calls GoToStage and then runs the world in short pieces that
 * end just before and just after an expected event. The pieces add up, so every Run counts from
 * where the last one stopped, and changing one shifts all the checks below it. Player controls,
 * screen interface and eyes are read through the small helpers at the top.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/headset/ScreenFader.h"
#include "player/RBCharacterController.h"
#include "support/StoryLevel.h"

namespace ward {
namespace {

using test::Frames;
using test::Mode;
using test::StoryLevel;

// Reads the controller component's own flag; the player object itself stays active while the
// controls are off.
bool ControlsOn(StoryLevel& level) {
    return level.player().GetComponent<RBCharacterController>()->active;
}
// Goes through the player's transform because the interface must also be found while it is
// switched off, which is one of the answers asked for here.
bool InterfaceOn(StoryLevel& level) {
    return level.player().transform().Find("Interface")->gameObject().activeSelf();
}
hw::ScreenFader& Eyes(StoryLevel& level) {
    return test::EyesOf(level.world);
}

TEST(Stage1Test, SavesSendsLevel1AndStartsTheMusicAfterTheAdvert) {
    struct Case {
        Mode mode;
        bool saves;
        long musicFrames;  // after the save
    };
    // Only the mode with adverts shows the interstitial, and its music waits half a second, 30
    // frames. Developer mode does not save, but still sends its level event.
    for (Case c : {Case{Mode::TouchscreenWithAds, true, Frames(0.5)},
                   Case{Mode::Touchscreen, true, 0}, Case{Mode::Developer, false, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        StoryLevel level(c.mode);
        level.Open(1);
        EXPECT_EQ(level.FrameOf("Go To Stage 1"), 1);
        EXPECT_EQ(level.world.log().Contains("Saved!"), c.saves);
        EXPECT_EQ(level.events("Level_1"), 1);
        EXPECT_EQ(level.world.log().Contains("Show Interstitial"),
                  c.mode == Mode::TouchscreenWithAds);
        // If opening the level already started the music, the count is 0 and the world is not
        // stepped, so the volume below is still that of the first frame.
        const long frames = level.playing("Music1")
                                ? 0
                                : level.FramesUntil([&] { return level.playing("Music1"); }, 1);
        EXPECT_NEAR(frames, c.musicFrames, 1);
        // Faded in over 3 s from silence.
        EXPECT_FLOAT_EQ(level.audio("Music1").volume(), 0.0f);
        level.Run(1.5);
        // Half of the 3 s fade towards a volume of 0.6.
        EXPECT_NEAR(level.audio("Music1").volume(), 0.3f, 0.02f);
    }
}

// The distance in metres from the player to the zombie depends on the mode: VR places it a little
// farther away than the other two.
struct PlacementCase {
    const char* name;
    Mode mode;
    float distance;
};

class Stage2Test : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Stage2Test, TheZombieStandsInFrontOfTheBodyFacingIt) {
    StoryLevel level(GetParam().mode);
    level.Open(1);
    level.Run(0.5);  // the rig settles on the floor
    // The player turned a little since the level started: the body's forward counts.
    level.object("Player/Body").transform().SetLocalEulerAngles({0, 25, 0});
    const hw::Vector3 p = level.player().transform().position();
    const hw::Vector3 f = level.object("Player/Body").transform().forward();
    hw::Transform& zb = level.object("Objects/Enable/Zombie_Animated_Punching_1").transform();
    // Taken before the stage begins, because the move changes only x and z. The zombie must keep
    // the height the level gave it, not take the player's.
    const float height = zb.position().y;
    // The placement happens within this call; the checks follow without a step in between.
    level.management().GoToStage(2);
    const hw::Vector3 spot = p + f * GetParam().distance;
    EXPECT_NEAR(zb.position().x, spot.x, 1e-4f);
    EXPECT_NEAR(zb.position().z, spot.z, 1e-4f);
    EXPECT_FLOAT_EQ(zb.position().y, height);
    // Facing the body: its forward points back along the body's, level.
    EXPECT_NEAR(zb.forward().x, -f.x, 1e-4f);
    EXPECT_NEAR(zb.forward().z, -f.z, 1e-4f);
    EXPECT_NEAR(zb.forward().y, 0.0f, 1e-4f);
}

// The generator's lambda turns the case name into the test name, so the names may hold only
// letters, digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Modes, Stage2Test,
                         ::testing::Values(PlacementCase{"VR", Mode::VR, 1.3f},
                                           PlacementCase{"Touchscreen", Mode::Touchscreen, 1.1f},
                                           PlacementCase{"DeveloperMode", Mode::Developer, 1.1f}),
                         [](const auto& p) { return std::string(p.param.name); });

// The player must not see the jump to the new place. The order is therefore controls off, eyes
// closed, move, eyes open, controls back, and the test checks each step with its time since the
// stage began.
TEST(Stage2Test, TheEyesCloseFastTheMoveIsHiddenAndTheControlsComeBack) {
    StoryLevel level(Mode::Touchscreen);
    level.Open(1);
    level.Run(0.5);
    const hw::Vector3 start = level.player().transform().position();
    level.management().GoToStage(2);
    EXPECT_FALSE(ControlsOn(level));
    EXPECT_TRUE(InterfaceOn(level)) << "the first stop leaves the screen interface";
    level.Run(1.05);
    // At 1.05 s nothing has closed yet; the closing starts at 1.1 s and is complete by 1.35 s.
    EXPECT_TRUE(Eyes(level).isOpen());
    level.Run(0.1);
    EXPECT_TRUE(Eyes(level).fading()) << "closing fast after 1.1 s";
    EXPECT_FALSE(InterfaceOn(level));
    level.Run(0.2);
    EXPECT_FLOAT_EQ(Eyes(level).currentAlpha(), 1.0f);
    level.Run(1.6);  // 2.95 s
    EXPECT_EQ(level.player().transform().position(), start) << "still in the dark";
    level.Run(0.2);  // 3.15 s: moved, and the eyes open
    // A tolerance of 5 cm, since the player may settle a little in the frames after the move.
    EXPECT_NEAR((level.player().transform().position() - hw::Vector3{-16.16f, -10.344f, -66.2f})
                    .magnitude(),
                0.0f, 0.05f);
    EXPECT_TRUE(Eyes(level).fading());
    // The controls stay off while the eyes open and come back about a second after the move.
    EXPECT_FALSE(ControlsOn(level));
    level.Run(1.0);  // 4.15 s
    EXPECT_TRUE(ControlsOn(level));
    EXPECT_TRUE(InterfaceOn(level));
    EXPECT_TRUE(Eyes(level).isOpen());
}

TEST(Stage3Test, TheCanvasMovesTheMusicTurnsAndAfterNineSecondsTheCutIsOneFrame) {
    StoryLevel level(Mode::Touchscreen);
    level.Open(1);
    // The level's own 3 s fade-in has to be over, or it would still be writing the volume that
    // stage 3 fades out.
    level.Run(3.5);  // "Music1" has risen to just below its volume
    ASSERT_TRUE(level.playing("Music1"));
    hw::Transform& moon = *level.object("LandscapeCanvas").transform().Find("Moon");
    const hw::Vector3 moonAt = moon.localPosition();
    level.management().GoToStage(3);
    // The frame count at the start of the stage. The cut is measured from here and not from the
    // end of the 2 s run.
    const long started = level.world.frameCount();
    level.Run(2.0);
    // Every active mover on the canvas slid towards its target; the hidden one stayed.
    EXPECT_LT(level.object("LandscapeCanvas").transform().localPosition().z, 8.0f);
    EXPECT_LT(level.object("LandscapeCanvas/Hills").transform().localPosition().y, 0.0f);
    EXPECT_EQ(moon.localPosition(), moonAt);
    // "Music1" faded and stopped 2 s after the stage began; "Music2" rises from 1 s on.
    level.world.Step();
    EXPECT_FALSE(level.playing("Music1"));
    // Two of the four seconds have passed, so about half of 0.6 is left although the source no
    // longer plays.
    EXPECT_NEAR(level.audio("Music1").volume(), 0.3f, 0.01f) << "its 4 s fade runs on";
    EXPECT_TRUE(level.playing("Music2"));
    EXPECT_FALSE(level.playing("FX_Boom"));

    // Waits for "Music2" to stop, as that marks the cut. The checks after it take no further step,
    // which is what proves that everything happens in one frame.
    const long frames = level.FramesUntil([&] { return !level.playing("Music2"); }, 9);
    ASSERT_GT(frames, 0);
    // "Music2" begins 1 s into the stage and the cut follows 9 s later: 10 s, or 600 frames.
    EXPECT_NEAR(level.world.frameCount() - started, Frames(10), 2);
    // The same frame: the music is cut, the player moved, the bang and "Music3" began.
    EXPECT_NEAR(
        (level.player().transform().position() - hw::Vector3{-16.1f, -24.76f, -107.3f}).magnitude(),
        0.0f, 1e-3f);
    EXPECT_TRUE(level.playing("FX_Boom"));
    EXPECT_FLOAT_EQ(level.audio("FX_Boom").volume(), 0.9f);
    EXPECT_TRUE(level.playing("Music3"));
    EXPECT_FLOAT_EQ(level.audio("Music3").volume(), 0.0f) << "fading in over 2 s";
    EXPECT_LT(level.audio("Music2").volume(), 0.7f) << "stopped before its fade was done";
}

TEST(Stage4Test, TheEyesCloseAndTwoSecondsLaterTheLevelChangesToLevel2) {
    StoryLevel level(Mode::Touchscreen);
    level.Open(1);
    level.Run(1.0);
    // After a second the level's own master fade-in has ended, so the value is steady and any
    // later drop comes from leaving the level.
    const float master = hw::AudioListener::volume();
    level.management().GoToStage(4);
    EXPECT_FALSE(ControlsOn(level));
    EXPECT_TRUE(InterfaceOn(level));
    EXPECT_TRUE(Eyes(level).fading());
    level.Run(1.95);
    // The check at 1.95 s sits just before the change begins at 2 s. The fade shows at 2.05 s, and
    // about a second later the new scene is there.
    EXPECT_FLOAT_EQ(hw::AudioListener::volume(), master) << "the sound still on";
    level.Run(0.1);
    EXPECT_LT(hw::AudioListener::volume(), master) << "fading out with the level";
    EXPECT_EQ(level.world.activeScene().name(), "Level_1");
    level.Run(1.0);
    EXPECT_EQ(level.world.activeScene().name(), "Level_2");
    // The story goes on by itself: the new level starts with its own first stage, 5.
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 5"));
}

}  // namespace
}  // namespace ward
