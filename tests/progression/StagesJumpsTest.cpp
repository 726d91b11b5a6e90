// The jump targets: the retry from the savegame, back to the menu, into "Level_2".
#include <gtest/gtest.h>

#include "platform/headset/ScreenFader.h"
#include "platform/storage/SaveStore.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "support/CaseName.h"
#include "support/StoryLevel.h"

namespace ward {

namespace {

using test::Mode;
using test::StoryLevel;
using test::TookAbout;

// Takes stage `stage` from the jump fixture and returns the time its scene change took.
double Jump(StoryLevel& level, int stage, const std::string& scene) {
    // Every jump leaves from this separate scene. That makes a return to "Level_5" a real scene
    // change even when the test had that level open before.
    level.Open("Stages_Jumps");
    // Read after the scene is open, so loading the fixture does not count towards the jump's time.
    const double start = level.Now();
    level.management().GoToStage(stage);
    EXPECT_TRUE(level.world.FindObjectOfType<hw::ScreenFader>()->fading()) << "the eyes close";
    // The wait is limited to 5 s, well above the second that the callers expect.
    return level.TimeWhen([&] { return level.scene() == scene; }, 5) - start;
}

// One jump: the mode the game runs in, the stage number that triggers it and the scene it must end
// in.
struct JumpCase {
    const char* name;
    Mode mode;
    int stage;
    const char* scene;
    // GoogleTest finds this friend by argument lookup and prints the case's name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }
};

class JumpTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpTest, LoadsItsSceneAfterTheEyesClose) {
    const JumpCase& c = GetParam();
    StoryLevel level(c.mode);
    EXPECT_TRUE(TookAbout(Jump(level, c.stage, c.scene), 1));
    // Some modes run without settings, so the pointer is tested first. Where settings exist, a
    // plain jump must not leave a restore requested for the next level.
    if (level.settings()) {
        EXPECT_FALSE(level.settings()->loadNextStage);
    }
}

// The menu jumps 102 and 103 differ by mode: the headset gets its own menu scene, the other modes
// tested share "MainMenu". A retry without a savegame falls back to "Level_1".
INSTANTIATE_TEST_SUITE_P(
    Stages, JumpTest,
    ::testing::Values(JumpCase{"RetryWithAnEmptySlot", Mode::Touchscreen, 101, "Level_1"},
                      JumpCase{"RetryOnItsOwn", Mode::Developer, 101, "Level_1"},
                      JumpCase{"MenuInTouch", Mode::Touchscreen, 102, "MainMenu"},
                      JumpCase{"MenuInVR", Mode::VR, 102, "MainMenu"},
                      JumpCase{"MenuInTheHeadset", Mode::Headset, 102, "Oculus_MainMenu"},
                      JumpCase{"MenuOnItsOwn", Mode::Developer, 102, "MainMenu"},
                      JumpCase{"EndMenuInVR", Mode::VR, 103, "MainMenu"},
                      JumpCase{"EndMenuInTheHeadset", Mode::Headset, 103, "Oculus_MainMenu"},
                      JumpCase{"EndMenuOnItsOwn", Mode::Developer, 103, "MainMenu"},
                      JumpCase{"BackToTheWard", Mode::Touchscreen, 104, "Level_2"}),
    hw::test::CaseName());

TEST(StagesJumpsTest, RetryReturnsToTheSavegamesLevelWhichRestoresAndSavesAgain) {
    StoryLevel level(Mode::Touchscreen);
    // Set before the level opens, because the first stage saves as soon as it starts and takes the
    // slot from here.
    level.settings()->_SavegameSlot = 3;
    level.Open("Level_5");  // its first stage saves slot 3
    ASSERT_EQ(level.world.log().Count("Saved!"), 1u);
    EXPECT_TRUE(TookAbout(Jump(level, 101, "Level_5"), 1));
    // The jump only sets the request. The loaded level acts on it in its next frame and clears it,
    // which is why one step lies between the two checks of the flag.
    EXPECT_TRUE(level.settings()->loadNextStage);
    level.world.Step();
    EXPECT_TRUE(level.world.log().Contains("Loaded!"));
    EXPECT_FALSE(level.settings()->loadNextStage);
    // One save from opening the level and one from the same stage starting again after the
    // restore.
    EXPECT_EQ(level.world.log().Count("Saved!"), 2u);
}

TEST(StagesJumpsTest, RetryKeepsARequestedRestoreWhenTheSlotIsEmpty) {
    StoryLevel level(Mode::Touchscreen);
    // Raised by hand, as if a restore had been asked for earlier. With nothing in the slot the
    // jump neither raises nor clears the flag, so it must still be up in "Level_1".
    level.settings()->loadNextStage = true;
    EXPECT_TRUE(TookAbout(Jump(level, 101, "Level_1"), 1));
    EXPECT_TRUE(level.settings()->loadNextStage);
}

// The scene name in a savegame is read from storage, so it may hold anything. A name with folders
// or a file ending must not be used for loading; the retry logs it and goes to "Level_1" without
// asking for a restore.
TEST(StagesJumpsTest, ASavegameThatNamesAPathStartsANewGame) {
    for (const char* named : {"../../outside", "/tmp/Level_5.json", "Level_5.json", ""}) {
        StoryLevel level(Mode::Touchscreen);
        hw::SaveTypeGame header;
        header._Scene = named;
        // Written straight to storage, past the game's own saving, since a normal save would store
        // the name of the open level. Slot 1 is the one a retry reads when the test sets no other.
        ASSERT_TRUE(
            level.world.Module<hw::SaveStore>().storage().Save(SaveKeys::Header(1), header));
        EXPECT_TRUE(TookAbout(Jump(level, 101, "Level_1"), 1)) << named;
        EXPECT_FALSE(level.settings()->loadNextStage) << named;
        EXPECT_TRUE(
            level.world.log().Contains("Savegame of slot 1 names no scene; a new game starts"))
            << named;
        // The menus continue a slot by the same reading.
        EXPECT_EQ(SaveKeys::SceneOfSlot(level.world.Module<hw::SaveStore>().storage(), 1),
                  "Level_1");
    }
}

}  // namespace

}  // namespace ward
