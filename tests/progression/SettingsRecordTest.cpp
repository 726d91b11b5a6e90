// A start that derives the save key in the background draws its first frame without the
// settings record; whatever needs the saved preferences before the record is in waits for it.
#include <gtest/gtest.h>

#include "platform/core/LaunchHooks.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/SaveStore.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeSettings.h"
#include "support/LevelFixture.h"

namespace ward {
namespace {

using test::TempFolder;

constexpr int kSavedDifficulty = 3;
constexpr int kSavedGraphics = 1;

// A run like the game's own launch: the key is started before the first scene, the settings
// object comes from --mode, then the level loads. A record of an earlier run waits in `data`.
struct DeferredStart {
    TempFolder data;
    hw::World world{test::OptionsFor(data)};
    hw::World::Scope scope{world};

    explicit DeferredStart(int launchGraphics = 0) {
        SaveEarlierRun();
        test::UseFastStorage(world);
        world.Module<hw::SaveStore>().Prepare();
        hw::LaunchOptions launch;
        launch.mode = "touch";
        launch.scene = "Level_1";
        launch.sceneGiven = true;
        launch.graphics = launchGraphics;
        EXPECT_EQ(hw::LaunchHooks::RunAll(world, launch), "");
        test::LevelPlan plan;
        plan.scene = "Level_1";
        plan.stage = 0;
        plan.loadable = false;
        EXPECT_EQ(world.LoadSceneNow(test::WriteLevel(data, plan)), "");
    }

    void SaveEarlierRun() {
        hw::World earlier(test::OptionsFor(data));
        hw::World::Scope inEarlier(earlier);
        Settings& s = test::MakeSettings(earlier);
        s.difficulty = kSavedDifficulty;
        s.graphics = kSavedGraphics;
        s.SaveSettings();
    }

    Settings& settings() { return *Settings::Find(); }
    bool keyPending() { return world.Module<hw::SaveStore>().KeyPending(); }
    std::optional<hw::SaveTypeSettings> stored() {
        return hw::SaveStore::Current().Load<hw::SaveTypeSettings>(SaveKeys::kSettings);
    }
};

TEST(SettingsRecordTest, TheFirstFrameDoesNotWaitAndTheSecondTakesTheRecordIn) {
    DeferredStart run;
    run.world.Step();
    EXPECT_TRUE(run.keyPending()) << "the first frame waited for the key";
    // The level's start applied the level known then (mid).
    EXPECT_EQ(run.world.app().qualityLevel, 1);

    run.world.Step();
    EXPECT_FALSE(run.keyPending());
    EXPECT_EQ(run.settings().difficulty, kSavedDifficulty);
    EXPECT_EQ(run.settings().graphics, kSavedGraphics);
    EXPECT_EQ(run.world.app().qualityLevel, kSavedGraphics - 1) << "the saved level applied";
}

// Each reader acts after the first frame, before the record would be taken in.
TEST(SettingsRecordTest, EveryReaderBeforeTheRecordGetsTheSavedValues) {
    struct Case {
        const char* what;
        std::function<void(DeferredStart&)> check;
    };
    const Case cases[] = {
        {"the accessors",
         [](DeferredStart& r) {
             EXPECT_EQ(r.settings().Difficulty(), kSavedDifficulty);
             EXPECT_EQ(r.settings().Graphics(), kSavedGraphics);
         }},
        {"the damage of a hit",
         [](DeferredStart& r) {
             Player& player = test::PlayerOf(r.world);
             player.GetHit(2);
             EXPECT_EQ(player.HP, 100 - 3) << "hard adds one";
         }},
        {"a save on pause keeps what was saved",
         [](DeferredStart& r) {
             r.world.SendApplicationPause(true);
             EXPECT_EQ(r.stored(), (hw::SaveTypeSettings{kSavedDifficulty, kSavedGraphics}));
         }},
        {"a script reading the field",
         [](DeferredStart& r) {
             const hw::FieldInfo* field =
                 hw::TypeRegistry::Instance().Find("Settings")->FindField("difficulty");
             EXPECT_EQ(field->write(r.settings()), hw::Json(kSavedDifficulty));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeferredStart run;
        run.world.Step();
        ASSERT_TRUE(run.keyPending());
        c.check(run);
        EXPECT_FALSE(run.keyPending()) << "read without the record";
    }
}

TEST(SettingsRecordTest, TheCommandLineLevelWinsOverTheSavedOne) {
    DeferredStart run(3);
    run.world.Step();
    run.world.SendApplicationQuit();
    EXPECT_EQ(run.stored(), (hw::SaveTypeSettings{kSavedDifficulty, 3}));
    run.world.Step();
    EXPECT_EQ(run.settings().graphics, 3);
    EXPECT_EQ(run.settings().difficulty, kSavedDifficulty);
}

// A choice made before the record is in (a script's set, a menu) is the newer one.
TEST(SettingsRecordTest, AChoiceMadeBeforeTheRecordStays) {
    DeferredStart run;
    const hw::FieldInfo* field =
        hw::TypeRegistry::Instance().Find("Settings")->FindField("difficulty");
    std::string error;
    ASSERT_TRUE(field->read(run.settings(), hw::Json(1), {}, error)) << error;
    run.world.Steps(2);
    EXPECT_EQ(run.settings().difficulty, 1);
    EXPECT_EQ(run.settings().graphics, kSavedGraphics);
}

}  // namespace
}  // namespace ward
