/*
 * Runs the level manager in small generated levels and checks what it decides at the start of a
 * level and what it writes to and reads from a savegame slot. Settings and any earlier savegame
 * are put in place first, then the level is loaded and one frame stepped; the manager picks XR and
 * controls, restores the slot if asked to and starts the first stage. Results are read from the
 * world's log, the storage and the player and gun. Further cases cover storage that cannot be
 * written, levels with a missing partner and the helpers for slot keys and clock text.
 */
#include <gtest/gtest.h>

#include <climits>

#include <regex>

#include "platform/render/Camera.h"
#include "platform/storage/SaveStorage.h"
#include "platform/xr/XRManager.h"
#include "player/Gun.h"
#include "progression/Management.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "progression/Stages.h"
#include "support/LevelFixture.h"

namespace ward {
namespace {

using test::TempFolder;

// The folder is declared before the world that is built on it, so it is also destroyed after it.
// `settings` stays null in developer mode, so tests without a configuration must not use it.
struct Level {
    TempFolder data;
    hw::World world{test::OptionsFor(data)};
    Settings* settings = nullptr;

    // `configure` is null for a level started on its own (developer mode).
    void Open(const test::LevelPlan& plan,
              const std::function<void(Settings&)>* configure = nullptr) {
        // Storage and settings have to be ready before the scene loads, because the manager reads
        // them while the level starts. A failed load returns from `Open` only; the calling test
        // goes on.
        test::UseFastStorage(world);
        if (configure) settings = &test::MakeSettings(world, *configure);
        ASSERT_EQ(world.LoadSceneNow(test::WriteLevel(data, plan)), "");
        world.Step();
    }
    void Open(const test::LevelPlan& plan, std::function<void(Settings&)> configure) {
        // The pointer refers to this function's own copy, which lives until the inner call is
        // done; the settings are configured within that time.
        Open(plan, &configure);
    }
    // Looks the manager up by tag and dereferences it unchecked, so it needs a level that has been
    // opened.
    Management& management() {
        return *world.FindWithTag("Management")->GetComponent<Management>();
    }
    Player& player() { return test::PlayerOf(world); }
    Gun& gun() { return *world.FindObjectOfType<Gun>(); }
    hw::SaveStorage& storage() { return hw::SaveStore::Current(); }
};

struct ModeCase {
    const char* name;
    bool oculus, vr, controller, vrTouch;
    const char* xr;        // the XR log line expected, "" for none
    const char* controls;  // the player set-up called, "" for none
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class InputModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(InputModeTest, FlagsChooseTheXRCallAndTheControls) {
    const ModeCase& c = GetParam();
    Level level;
    level.Open({}, [&](Settings& s) {
        s.OculusVR = c.oculus;
        s.useVR = c.vr;
        s.useController = c.controller;
        s.useVRTouch = c.vrTouch;
    });
    // Each row expects either a start or a stop, so one flag turns all the XR expectations around.
    const bool start = std::string(c.xr) == "start";
    EXPECT_EQ(level.world.log().Contains("Initializing XR..."), start);
    EXPECT_EQ(level.world.log().Contains("Stopping XR..."), !start);
    EXPECT_EQ(level.world.log().Contains("XR stopped completely."), !start);
    // The loader comes up a frame later; then the subsystems start.
    level.world.Steps(2);
    EXPECT_EQ(level.world.log().Contains("Starting XR..."), start);
    EXPECT_EQ(hw::XRManager::Current().subsystemsRunning(), start);
    EXPECT_EQ(hw::XRManager::Current().activeLoader(), start);
    // The whole list is compared, so a second set-up call on top of the right one fails as well.
    std::vector<std::string> expected;
    if (*c.controls) expected.push_back(c.controls);
    EXPECT_EQ(test::ControlSetUpsOf(level.world), expected);
    EXPECT_FALSE(level.management().devMode());
    EXPECT_FALSE(level.world.log().Contains("DevMode"));
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 11"));
}

// The flags are asked in order. The headset flag wins although controller and touch are set too.
// Without VR the touch flag has no effect, and a controller there leads to no set-up at all. With
// VR the controller comes before touch, and gaze remains when neither is set.
INSTANTIATE_TEST_SUITE_P(
    DecisionTree, InputModeTest,
    ::testing::Values(
        ModeCase{"Headset", true, false, true, true, "start", "InitControlsOculusVR"},
        ModeCase{"Touchscreen", false, false, false, true, "stop", "InitControlsTouchscreen"},
        ModeCase{"GamepadWithoutVR", false, false, true, false, "stop", ""},
        ModeCase{"VRGamepad", false, true, true, true, "start", "InitControlsVRGamepad"},
        ModeCase{"VRTouch", false, true, false, true, "start", "InitControlsVRTouch"},
        ModeCase{"VRGaze", false, true, false, false, "start", "InitControlsVR"}),
    [](const ::testing::TestParamInfo<ModeCase>& p) { return std::string(p.param.name); });

TEST(ManagementTest, WithoutSettingsTheLevelRunsInDeveloperMode) {
    Level level;
    level.Open({});
    EXPECT_TRUE(level.world.log().Contains("DevMode"));
    EXPECT_TRUE(level.management().devMode());
    EXPECT_EQ(test::ControlSetUpsOf(level.world),
              std::vector<std::string>{"InitControlsDeveloper"});
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 11"));
    // Without settings the manager leaves XR alone: it does not even stop it, as the touchscreen
    // mode does.
    EXPECT_FALSE(level.world.log().Contains("Stopping XR..."));

    // The story still moves on; saving does nothing.
    level.management().GoToNextStage();
    EXPECT_EQ(level.management().Stage, 12);
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 12"));
    level.management().Save();
    EXPECT_FALSE(level.world.log().Contains("Saved!"));
}

TEST(ManagementTest, ThereIsNoStageAfterTheGreatestNumber) {
    Level level;
    level.Open({});
    // One more than INT_MAX does not fit an int and could wrap to -2147483648. The stage must stay
    // where it is, and no stage of that number may be announced.
    level.management().Stage = INT_MAX;
    level.management().GoToNextStage();
    EXPECT_EQ(level.management().Stage, INT_MAX);
    EXPECT_FALSE(level.world.log().Contains("Go To Stage -2147483648"));
}

TEST(ManagementTest, AVRModeGoesOnWithoutXRWhenTheLoaderFails) {
    Level level;
    // Set before the level opens, since XR is initialised during the start. The failure affects
    // the display only: the VR controls are still set up and the first stage still begins.
    level.world.Module<hw::XRManager>().settings().failInit = true;
    level.Open({}, [](Settings& s) { s.useVR = true; });
    level.world.Steps(2);
    EXPECT_TRUE(level.world.log().Contains(
        "Initializing XR Failed. Check Editor or Player log for details."));
    EXPECT_FALSE(level.world.log().Contains("Starting XR..."));
    EXPECT_FALSE(hw::XRManager::Current().subsystemsRunning());
    EXPECT_EQ(test::ControlSetUpsOf(level.world), std::vector<std::string>{"InitControlsVR"});
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 11"));
}

TEST(ManagementTest, TouchscreenStopsARunningXRViewAndTheCameraFollowsTheScreenAgain) {
    Level level;
    hw::XRManager& xr = level.world.Module<hw::XRManager>();
    Settings& s = test::MakeSettings(level.world);
    s.StartXR();
    level.world.Steps(2);
    ASSERT_TRUE(xr.subsystemsRunning());
    hw::GameObject& cam = level.world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<hw::Camera>();
    // A fixed aspect of 0.5 stands in for one left behind by the XR view; stopping XR has to
    // replace it with the screen's width divided by its height.
    camera.SetAspect(0.5f);
    s.StopXR();
    EXPECT_FALSE(xr.subsystemsRunning());
    EXPECT_FALSE(xr.activeLoader());
    EXPECT_FLOAT_EQ(camera.aspect(),
                    float(level.world.app().screen.width) / float(level.world.app().screen.height));
}

TEST(ManagementTest, AtCreationTheTimeScaleIsOneAgain) {
    Level level;
    // Simulates a nearly frozen clock left by a pause in the scene before. Without the reset the
    // new level would start at a standstill.
    level.world.time().SetTimeScale(0.00001f);
    level.Open({}, [](Settings&) {});
    EXPECT_EQ(level.world.time().timeScale(), 1.0f);
}

TEST(ManagementTest, SaveWritesThePlayerRecordAndTheHeaderOfTheSlot) {
    Level level;
    // A slot other than the first, so that the last check can show that the number really goes
    // into the keys and slot 1 stays empty.
    level.Open({}, [](Settings& s) { s._SavegameSlot = 2; });
    level.player().HP = 64;
    level.gun().SetAmmo(13);
    level.management().Save();
    EXPECT_TRUE(level.world.log().Contains("Saved!"));

    auto header = level.storage().Load<hw::SaveTypeGame>("Savegame_2/SaveGame");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->_Scene, "Level_3");
    EXPECT_EQ(header->_Stage, 11);
    // The save uses the current clock, so just the form can be checked: day and month without
    // leading zeros, and a two-digit hour from 01 to 12.
    EXPECT_TRUE(std::regex_match(header->_Date, std::regex(R"([1-9]\d?\.[1-9]\d?\.\d{4})")))
        << header->_Date;
    EXPECT_TRUE(std::regex_match(header->_Time, std::regex(R"((0[1-9]|1[0-2]):[0-5]\d)")))
        << header->_Time;

    auto player = level.storage().Load<hw::SaveTypePlayer>("Savegame_2/Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->HP, 64);
    EXPECT_EQ(player->Ammunition, 13);
    EXPECT_NEAR(player->_PlayerPosition.x, 1, 1e-5);
    EXPECT_NEAR(player->_PlayerPosition.y, 2, 1e-5);
    EXPECT_NEAR(player->_PlayerPosition.z, 3, 1e-5);
    EXPECT_NEAR(player->_BodyRotation.y, 90, 1e-3);
    EXPECT_NEAR(player->_HeadRotation.x, 20, 1e-3);
    EXPECT_NEAR(player->_HeadRotation.y, 90, 1e-3);

    EXPECT_FALSE(level.storage().Exists("Savegame_1/SaveGame"));
}

TEST(ManagementTest, SaveDoesNothingInASceneThatCannotSave) {
    Level level;
    // The plan's `loadable` flag governs saving as well as loading; with it off neither the header
    // nor the player record may appear.
    level.Open({.loadable = false}, [](Settings&) {});
    level.management().Save();
    EXPECT_FALSE(level.world.log().Contains("Saved!"));
    EXPECT_FALSE(level.storage().Exists("Savegame_1/SaveGame"));
    EXPECT_FALSE(level.storage().Exists("Savegame_1/Player"));
}

// The level itself gives 100 health and 5 rounds and the savegame holds 40 and 13, so the numbers
// tell which of the two won.
struct LoadCase {
    const char* name;
    const char* savedScene;
    bool loadable;
    int hp;              // after the start
    int ammo;            // after the start
    bool loadNextStage;  // after the start
    const char* line;    // "" for none
    int carried = 0;     // the settings' _Ammunition from the level before
    bool rigFirst = false;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class LoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTest, TheSlotIsRestoredOnlyIntoItsOwnScene) {
    const LoadCase& c = GetParam();
    Level level;
    if (c.savedScene) {
        // The savegame as a previous run left it.
        hw::World::Scope scope(level.world);
        test::UseFastStorage(level.world);
        hw::SaveTypeGame header;
        header._Scene = c.savedScene;
        header._Stage = 11;
        hw::SaveTypePlayer player;
        player.HP = 40;
        player.Ammunition = 13;
        hw::SaveStore::Current().Save("Savegame_3/Player", player);
        hw::SaveStore::Current().Save("Savegame_3/SaveGame", header);
    }
    level.Open({.loadable = c.loadable, .rigFirst = c.rigFirst}, [&c](Settings& s) {
        s._SavegameSlot = 3;
        // Asks for the restore. The manager clears the flag once it has tried, also when the slot
        // is empty or belongs to another scene, but leaves it set in a scene that cannot load.
        s.loadNextStage = true;
        s._Ammunition = c.carried;
    });
    EXPECT_EQ(level.player().HP, c.hp);
    EXPECT_EQ(level.gun().GetAmmo(), c.ammo);
    EXPECT_EQ(level.settings->loadNextStage, c.loadNextStage);
    // Goes through all four messages, so the expected one must be there and the other three must
    // not. The third is the beginning of the second, which works only because the log is searched
    // for whole lines.
    for (const char* line :
         {"Loaded!", "Cant load Savegame, wrong scene. Savegame is Scene:Level_2",
          "Cant load Savegame, wrong scene. Savegame is Scene:",
          "Cant load Savegame, no Savegame in slot 3"})
        EXPECT_EQ(level.world.log().Contains(line), std::string(c.line) == line) << line;
    // The scene's first stage starts either way; position and stage stay the scene's.
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 11"));
    EXPECT_EQ(level.management().Stage, 11);
    EXPECT_NEAR(level.player().transform().position().x, 1, 1e-5);
}

// In the rows with carried ammunition 21 rounds come from the level before and 13 from the
// savegame. The result must be 13 in both orders of creation, so the savegame has to be applied
// after the carried count.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadTest,
    ::testing::Values(LoadCase{"RightScene", "Level_3", true, 40, 13, false, "Loaded!"},
                      LoadCase{"WrongScene", "Level_2", true, 100, 5, false,
                               "Cant load Savegame, wrong scene. Savegame is Scene:Level_2"},
                      LoadCase{"NotLoadable", "Level_3", false, 100, 5, true, ""},
                      // The savegame's count wins over the one carried in, whichever of the
                      // manager and the rig the scene creates first.
                      LoadCase{"CarriedAmmunitionManagerFirst", "Level_3", true, 40, 13, false,
                               "Loaded!", 21, false},
                      LoadCase{"CarriedAmmunitionRigFirst", "Level_3", true, 40, 13, false,
                               "Loaded!", 21, true},
                      LoadCase{"NoSavegame", nullptr, true, 100, 5, false,
                               "Cant load Savegame, no Savegame in slot 3"}),
    [](const ::testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

TEST(ManagementTest, ASavegameWithoutItsPlayerRecordRestoresNothing) {
    Level level;
    {
        hw::World::Scope scope(level.world);
        test::UseFastStorage(level.world);
        hw::SaveTypeGame header;
        header._Scene = "Level_3";
        // Only the header is stored. It names the right scene, so the restore gets past the scene
        // check and then has to give up without changing the health.
        hw::SaveStore::Current().Save("Savegame_1/SaveGame", header);
    }
    level.Open({}, [](Settings& s) { s.loadNextStage = true; });
    EXPECT_EQ(level.player().HP, 100);
    EXPECT_FALSE(level.world.log().Contains("Loaded!"));
    EXPECT_TRUE(level.world.log().Contains("Go To Stage 11"));
}

// An error line containing `part`.
bool HasError(hw::World& world, const std::string& part) {
    for (const hw::LogLine& l : world.log().lines())
        if (l.level == hw::LogLevel::Error && l.text.find(part) != std::string::npos) return true;
    return false;
}

// A first stage as the stage scripts write them: it saves as soon as it starts.
hw::Routine SavingFirstStage(Stages& s) {
    // Runs in the stage's first stretch, before it waits for a frame, so it sees the state the
    // manager has prepared up to that point.
    if (Management* m = s.management()) m->Save();
    co_await hw::NextFrame();
}
constexpr int kSavingStage = 950;

TEST(ManagementTest, TheFirstStageSavesTheAmmunitionCarriedIn) {
    Stages::DefineStage(kSavingStage, &SavingFirstStage);
    for (bool rigFirst : {false, true}) {
        Level level;
        // The gun starts with 5 rounds and the settings carry 21. Finding 21 in the record shows
        // that the carried count reached the gun before the first stage ran, whichever object was
        // created first.
        level.Open({.stage = kSavingStage, .ammo = 5, .rigFirst = rigFirst},
                   [](Settings& s) { s._Ammunition = 21; });
        ASSERT_TRUE(level.world.log().Contains("Saved!")) << rigFirst;
        auto player = level.storage().Load<hw::SaveTypePlayer>("Savegame_1/Player");
        ASSERT_TRUE(player);
        EXPECT_EQ(player->Ammunition, 21) << "rig first: " << rigFirst;
        EXPECT_EQ(level.gun().GetAmmo(), 21);
    }
}

// `dataDir` both prepares the damage inside the temporary folder and returns the path the world is
// to use as its data folder.
struct BrokenStorageCase {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& temp)> dataDir;
    const char* cause;  // part of the error line
    friend void PrintTo(const BrokenStorageCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenStorageTest : public ::testing::TestWithParam<BrokenStorageCase> {};

TEST_P(BrokenStorageTest, SaveSaysWhyNothingWasSavedAndTheGameGoesOn) {
    const BrokenStorageCase& c = GetParam();
    TempFolder temp;
    // Builds its own world, because `Level` fixes its options before a test could exchange the
    // data folder. The level file itself still goes into the intact temporary folder.
    hw::WorldOptions options = test::OptionsFor(temp);
    options.dataDir = c.dataDir(temp.path()).string();
    hw::World world{options};
    test::MakeSettings(world);
    ASSERT_EQ(world.LoadSceneNow(test::WriteLevel(temp, {})), "");
    world.Step();
    Management& m = *world.FindWithTag("Management")->GetComponent<Management>();
    {
        hw::World::Scope scope(world);
        m.Save();
    }
    EXPECT_FALSE(world.log().Contains("Saved!"));
    EXPECT_TRUE(HasError(world, "savegame of slot 1 not saved"));
    EXPECT_TRUE(HasError(world, c.cause));
    // A failed save must not stop the story: the world still steps and the next stage still
    // starts.
    world.Step();
    {
        hw::World::Scope scope(world);
        m.GoToNextStage();
    }
    EXPECT_TRUE(world.log().Contains("Go To Stage 12"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStorageTest,
    ::testing::Values(BrokenStorageCase{"DataFolderIsAFile",
                                        [](const std::filesystem::path& temp) {
                                            // A plain file sits where the folder would have to be
                                            // created, so opening the storage fails at the very
                                            // first step.
                                            std::ofstream(temp / "data") << "not a folder";
                                            return temp / "data";
                                        },
                                        "cannot create the save folder"},
                      BrokenStorageCase{"DamagedDatabase",
                                        [](const std::filesystem::path& temp) {
                                            std::filesystem::create_directories(temp / "data");
                                            // Here the folder is fine, but the database file holds
                                            // 4096 letters, so the failure comes one step later,
                                            // when it is read.
                                            std::ofstream(temp / "data" / hw::SaveStorage::FileName)
                                                << std::string(4096, 'x');
                                            return temp / "data";
                                        },
                                        "not a database"}),
    [](const ::testing::TestParamInfo<BrokenStorageCase>& p) { return std::string(p.param.name); });

struct MissingPartnerCase {
    const char* name;
    test::LevelPlan plan;
    const char* line;  // part of the error line
    friend void PrintTo(const MissingPartnerCase& c, std::ostream* os) { *os << c.name; }
};

class MissingPartnerTest : public ::testing::TestWithParam<MissingPartnerCase> {};

// Without a player or its stages the manager reports an error and disables itself. A direct call
// of `Save` still gets through to a disabled component, so it has to refuse by itself and write
// neither record.
TEST_P(MissingPartnerTest, TheManagerSaysSoAndSwitchesOff) {
    const MissingPartnerCase& c = GetParam();
    Level level;
    level.Open(c.plan, [](Settings&) {});
    EXPECT_TRUE(HasError(level.world, c.line));
    Management& m = level.management();
    EXPECT_FALSE(m.enabled());
    EXPECT_FALSE(level.world.log().Contains("Go To Stage 11"));
    {
        hw::World::Scope scope(level.world);
        m.Save();
    }
    EXPECT_FALSE(level.world.log().Contains("Saved!"));
    EXPECT_FALSE(level.storage().Exists("Savegame_1/SaveGame"));
    EXPECT_FALSE(level.storage().Exists("Savegame_1/Player"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingPartnerTest,
    ::testing::Values(MissingPartnerCase{"NoPlayer", {.withPlayer = false}, "no Player"},
                      MissingPartnerCase{"NoStages", {.withStages = false}, "no Stages"}),
    [](const ::testing::TestParamInfo<MissingPartnerCase>& p) {
        return std::string(p.param.name);
    });

TEST(ManagementTest, PauseIsLoggedInScenesThatSave) {
    for (bool loadable : {true, false}) {
        Level level;
        level.Open({.loadable = loadable}, [](Settings&) {});
        level.world.SendApplicationPause(true);
        // The message depends on the same flag as saving does, so a scene that cannot save must
        // stay silent when the application pauses.
        EXPECT_EQ(level.world.log().Contains("Paused"), loadable);
    }
}

TEST(SaveKeysTest, ClockFormats) {
    struct Case {
        int day, month, year, hour, minute;
        const char* date;
        const char* time;
    };
    // The hour is given in the 12-hour form without a mark for morning or evening: 21:05 becomes
    // "09:05", and both midnight and noon read 12.
    for (Case c : {Case{3, 7, 2024, 21, 5, "3.7.2024", "09:05"},
                   Case{31, 12, 1999, 0, 30, "31.12.1999", "12:30"},
                   Case{1, 1, 2025, 12, 0, "1.1.2025", "12:00"},
                   Case{9, 10, 2030, 9, 59, "9.10.2030", "09:59"}}) {
        std::tm local{};
        local.tm_mday = c.day;
        // `std::tm` counts months from 0 and years from 1900, so 7 and 2024 are stored as 6 and
        // 124.
        local.tm_mon = c.month - 1;
        local.tm_year = c.year - 1900;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        EXPECT_EQ(SaveKeys::FormatDate(local), c.date);
        EXPECT_EQ(SaveKeys::FormatTime(local), c.time) << c.hour << ":" << c.minute;
    }
}

TEST(SaveKeysTest, DeletingASlotRemovesItsSevenKeysHeaderLast) {
    EXPECT_EQ(
        SaveKeys::DeleteOrder(2),
        (std::array<std::string, 7>{"Savegame_2/Doors", "Savegame_2/Enables", "Savegame_2/Events",
                                    "Savegame_2/Movings", "Savegame_2/Enemies", "Savegame_2/Player",
                                    "Savegame_2/SaveGame"}));
    TempFolder data;
    hw::World world(test::OptionsFor(data));
    test::UseFastStorage(world);
    hw::SaveStorage& storage = hw::SaveStore::Current();
    // Fills three slots completely, so that clearing the middle one also shows that its neighbours
    // keep all their keys. The same kind of record under each key is enough, since mostly its
    // presence is checked.
    for (int slot = 1; slot <= 3; ++slot)
        for (const std::string& key : SaveKeys::DeleteOrder(slot))
            storage.Save(key, hw::SaveTypeGame{"1.1.2025", "10:00", "Level_4", slot});

    SaveKeys::DeleteSlot(storage, 2);
    for (const std::string& key : SaveKeys::DeleteOrder(2))
        EXPECT_FALSE(storage.Exists(key)) << key;
    for (int slot : {1, 3})
        for (const std::string& key : SaveKeys::DeleteOrder(slot))
            EXPECT_TRUE(storage.Exists(key)) << key;
    // An emptied slot reports "Level_1" as its scene, while slot 3 still gives the one stored in
    // its header.
    EXPECT_EQ(SaveKeys::SceneOfSlot(storage, 2), "Level_1");
    EXPECT_EQ(SaveKeys::SceneOfSlot(storage, 3), "Level_4");

    SaveKeys::DeleteSlot(storage, 2);  // a slot that holds nothing
    EXPECT_TRUE(storage.Exists("Savegame_1/SaveGame"));
}

}  // namespace
}  // namespace ward
