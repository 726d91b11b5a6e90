/*
 * Plays the fourth level from its first stage, 13, to the change into "Level_5". Stage 13 is run
 * in several modes, which differ in whether they save and whether the music waits for an advert.
 * The remaining tests use touchscreen mode and jump to a stage once the opening is over. They
 * follow what must survive a step or a scene change: the savegame header, the gun in the hand and
 * the ammunition.
 */
#include <gtest/gtest.h>

#include "platform/storage/SaveStore.h"
#include "player/Gun.h"
#include "player/RightHand.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "support/CaseName.h"
#include "support/StoryLevel.h"

namespace ward {

namespace {

using test::Mode;
using test::StoryLevel;
using test::TookAbout;

struct FirstStageCase {
    const char* name;
    Mode mode;
    double musicAfter;  // the interstitial's wait, owed only with an advertising service
    bool saved;
    // Lets GoogleTest print the case by its name.
    friend void PrintTo(const FirstStageCase& c, std::ostream* os) { *os << c.name; }
};

class Stage13Test : public ::testing::TestWithParam<FirstStageCase> {};

TEST_P(Stage13Test, SavesThenTheMusicThenTheDoorClosesBehind) {
    const FirstStageCase& c = GetParam();
    StoryLevel level(c.mode);
    level.Open("Level_4");
    EXPECT_EQ(level.world.log().Contains("Saved!"), c.saved);
    EXPECT_EQ(level.events("Level_4"), 1);
    // Each SecondsUntil counts from the moment it is called. The door's 1 s below therefore runs
    // from the start of the music, whatever the advert took.
    EXPECT_TRUE(
        TookAbout(level.SecondsUntil([&] { return level.playing("Music1"); }), c.musicAfter));
    EXPECT_FALSE(level.audio("CloseDoor").isPlaying());
    EXPECT_TRUE(TookAbout(level.SecondsUntil([&] { return level.playing("CloseDoor"); }), 1.0));
    // "Music1" comes in over 3 s: a third of its 0.6 a second after it started.
    EXPECT_NEAR(level.audio("Music1").volume(), 0.2f, 0.02f);
    // The door sound is at full volume at once, while the music is still coming in.
    EXPECT_FLOAT_EQ(level.audio("CloseDoor").volume(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, Stage13Test,
                         ::testing::Values(FirstStageCase{"Touch", Mode::Touchscreen, 0, true},
                                           FirstStageCase{"TouchWithAdverts",
                                                          Mode::TouchscreenWithAds, 0.5, true},
                                           FirstStageCase{"Developer", Mode::Developer, 0, false}),
                         hw::test::CaseName());

TEST(StagesLevel4Test, TheSaveIsOfTheLevelAndItsFirstStage) {
    StoryLevel level(Mode::Touchscreen);
    // Has to be chosen before opening, since stage 13 saves while the level starts. A slot other
    // than 1 also shows that the setting is used.
    level.settings()->_SavegameSlot = 2;
    level.Open("Level_4");
    auto header =
        level.world.Module<hw::SaveStore>().storage().Load<hw::SaveTypeGame>(SaveKeys::Header(2));
    // Stops here if the slot holds no header, because the checks below dereference the result.
    ASSERT_TRUE(header);
    EXPECT_EQ(header->_Scene, "Level_4");
    EXPECT_EQ(header->_Stage, 13);
}

struct Level4 : ::testing::Test {
    StoryLevel level{Mode::Touchscreen};
    void SetUp() override {
        level.Open("Level_4");
        // Stage 13 needs about 4 s: the door sounds after 1 s and the music's fade-in lasts 3 s.
        // Jumping earlier would leave two fades writing the volume of "Music1".
        level.Run(4);  // "Music1" is in, the door has closed
    }
    // The true argument includes inactive objects. One test switches the right arm off and still
    // has to read the hand.
    RightHand& hand() { return *level.world.FindObjectOfType<RightHand>(true); }
};

TEST_F(Level4, Stage14ArmsTheHandAfterAThirdOfASecondAsTheMusicChanges) {
    ASSERT_FALSE(hand().armed);
    ASSERT_TRUE(level.audio("Music1").isPlaying());
    level.management().GoToStage(14);
    EXPECT_FALSE(level.audio("Music2").isPlaying());
    // Stops on the very frame the hand is armed; the checks up to the next Run all look at that
    // frame.
    EXPECT_TRUE(TookAbout(level.SecondsUntil([&] { return hand().armed; }), 0.3));
    // The same frame: the gun is up and "Music2" has just begun under the old music.
    EXPECT_TRUE(hand()._Gun->_Active);
    EXPECT_TRUE(level.audio("Music2").isPlaying());
    EXPECT_FLOAT_EQ(level.audio("Music2").volume(), 0.0f);
    EXPECT_TRUE(level.audio("Music1").isPlaying());
    // The old music goes on under the new one and stops after 2 s, so 2.1 s is just past its end.
    // "Music2" then stands at 0.8 * 2.1 / 3 = 0.56.
    level.Run(2.1);
    EXPECT_FALSE(level.audio("Music1").isPlaying());
    EXPECT_NEAR(level.audio("Music2").volume(), 0.8f * 2.1f / 3, 0.02f);
}

TEST_F(Level4, Stage14WithTheHandOutOfSightNamesItAndStillChangesTheMusic) {
    // Switching off the arm hides the hand below it from the stage's lookup, though the component
    // still exists. The stage reports it and skips the arming, but keeps its timing, so the music
    // has changed by 0.4 s.
    level.world.Find("Player/Body/UpperBody/RightArm")->SetActive(false);
    level.management().GoToStage(14);
    EXPECT_TRUE(level.world.log().Contains("Stage object not found: RightHand"));
    level.Run(0.4);
    EXPECT_FALSE(hand().armed);
    EXPECT_TRUE(level.audio("Music2").isPlaying());
}

TEST_F(Level4, Stage17LeavesForLevel5AfterSevenSecondsWithTheAmmunition) {
    // A distinct count, so that it can be recognised in the settings after the scene, and the gun
    // with it, has been replaced.
    level.world.FindObjectOfType<Gun>()->SetAmmo(6);
    hw::ScreenFader& eyes = *level.world.FindObjectOfType<hw::ScreenFader>();
    const double start = level.Now();
    level.management().GoToStage(17);
    // Runs to an absolute time just before the 7 s mark, to show that the eyes do not begin to
    // close early.
    level.RunTo(start + 6.9);
    EXPECT_TRUE(eyes.isOpen());
    EXPECT_TRUE(TookAbout(level.TimeWhen([&] { return eyes.fading(); }) - start, 7));
    // One second after the eyes begin to close; both times are measured from the start of the
    // stage.
    EXPECT_TRUE(TookAbout(level.TimeWhen([&] { return level.scene() == "Level_5"; }) - start, 8));
    EXPECT_EQ(level.settings()->_Ammunition, 6);
    // The next level's first stage saves there at once.
    level.world.Step();
    EXPECT_EQ(level.management().Stage, 18);
    // The first save came from opening "Level_4", the second from stage 18 in the new level.
    EXPECT_EQ(level.world.log().Count("Saved!"), 2u);
}

}  // namespace

}  // namespace ward
