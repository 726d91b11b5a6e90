/*
 * Loads the headset menu scene and drives it through its handlers or its buttons, then checks
 * panels, click sounds, save slots, settings, sound volume, scene changes and display rate. A run
 * owns the data folder and the world; Open has to come first, since the other helpers look up
 * objects of the loaded scene. Most tests use the run as a fixture, while the slot and display
 * tests build one for each case so that scene changes and display settings start afresh.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/headset/HeadsetDisplay.h"
#include "platform/headset/ScreenFader.h"
#include "platform/render/Button.h"
#include "platform/render/TextMesh3D.h"
#include "platform/storage/SaveStore.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "progression/SaveTypeSettings.h"
#include "support/LevelFixture.h"
#include "ui/OculusMainMenu.h"
#include "ui/SavegameSlots.h"

namespace ward {
namespace {

constexpr const char* kEyes = "Player/Body/UpperBody/Head/Main Camera";

// The headset menu scene as the game ships it, over its own data folder.
struct HeadsetMenuRun {
    test::TempFolder data;
    hw::World world{test::OptionsFor(data)};

    // `before` runs before the menu scene loads (saved slots, the display's rates).
    void Open(const std::function<void()>& before = {}) {
        // Storage is set up ahead of the callback because callbacks write slots through the
        // current store, and they must do so before the scene loads to be seen by the menu as it
        // starts.
        test::UseFastStorage(world);
        if (before) before();
        // A failure here ends Open before its first step, but does not by itself end the calling
        // test.
        ASSERT_EQ(world.LoadSceneNow("Oculus_MainMenu"), "");
        world.Step();
    }
    // Looked up again on each call and dereferenced directly, so it may be used only while the
    // menu scene is loaded, not after a slot has started its level.
    OculusMainMenu& menu() { return *world.Find("HeadsetMenu")->GetComponent<OculusMainMenu>(); }
    Settings& settings() { return *Settings::Find(); }
    // Paths are relative to the menu object, such as StartMenu/ExitGame. The path is added to the
    // failure message so that a renamed child can be identified.
    hw::GameObject& Part(const std::string& path) {
        hw::Transform* t = menu().transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    // Asks about the whole hierarchy, so a part that is switched on inside a closed panel counts
    // as hidden. Open the panel before checking its contents.
    bool Shown(const std::string& path) { return Part(path).activeInHierarchy(); }
    std::string Text(const std::string& path) {
        return Part(path).GetComponent<hw::TextMesh3D>()->text;
    }
    // Counts the one-shot sounds recorded so far. Tests compare the count before and after a
    // press, so earlier clicks do not matter.
    size_t Clicks() { return Part("FXSource").GetComponent<hw::AudioSource>()->oneShots().size(); }
    // Comparing the result with a single name proves both that this panel is open and that the
    // other three are closed.
    std::vector<std::string> ShownPanels() {
        std::vector<std::string> out;
        for (const char* p : {"StartMenu", "SavegameMenu", "DeleteSavegameMenu", "SettingsMenu"})
            if (Shown(p)) out.push_back(p);
        return out;
    }
    // The header alone is enough for the menu to treat a slot as saved; the continue case below
    // writes nothing else.
    void SaveHeader(int slot, const char* scene) {
        hw::SaveStore::Current().Save(SaveKeys::Header(slot),
                                      hw::SaveTypeGame{"3.11.2026", "09:41", scene, 11});
    }
    // Registers a scene without objects under a level's name, so starting a slot can change scenes
    // without loading a real level. The stream is a temporary and closes at the end of its
    // statement, before the path is registered.
    void WriteLevel(const std::string& name) {
        const auto path = data.path() / (name + ".json");
        std::ofstream(path) << R"({ "scene": ")" + name + R"(", "objects": [] })";
        world.RegisterScenePath(name, path.string());
    }
    // Counts 60 steps to the second. Adding 0.5 rounds to the nearest step, so a product a hair
    // below a whole number does not lose one: 0.05 s gives 3 steps and 0.2 s gives 12.
    void RunFor(double seconds) { world.Steps(static_cast<int>(seconds * 60 + 0.5)); }
};

// Keeping the run apart from the gtest base lets other tests create it as a plain local object.
struct HeadsetMenu : HeadsetMenuRun, ::testing::Test {};

using Press = std::function<void(OculusMainMenu&)>;

TEST_F(HeadsetMenu, ThePanelsLeadForwardAndBackWithOneClickEachButNoneOnTheDeletePage) {
    Open();
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"StartMenu"});
    struct Step {
        const char* name;
        // Holds a pointer to a member function; calling it with the menu invokes that handler on
        // it.
        Press press;
        const char* shown;
        size_t clicks;
    };
    // One continuous walk: each row starts on the panel the previous row left open, so rows cannot
    // be reordered freely. Both answers on the delete page add no click.
    const Step steps[] = {
        {"start", &OculusMainMenu::MainMenu_StartGame, "SavegameMenu", 1},
        {"ask to delete", &OculusMainMenu::SavegameMenu_DeleteBlock_2, "DeleteSavegameMenu", 1},
        {"no", &OculusMainMenu::SavegameMenu_DeleteNo, "SavegameMenu", 0},
        {"ask again", &OculusMainMenu::SavegameMenu_DeleteBlock_1, "DeleteSavegameMenu", 1},
        {"yes", &OculusMainMenu::SavegameMenu_DeleteYes, "SavegameMenu", 0},
        {"back from the slots", &OculusMainMenu::SavegameMenu_Back, "StartMenu", 1},
        {"settings", &OculusMainMenu::MainMenu_Settings, "SettingsMenu", 1},
        {"back from the settings", &OculusMainMenu::SettingsMenu_Back, "StartMenu", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const size_t clicks = Clicks();
        s.press(menu());
        EXPECT_EQ(ShownPanels(), std::vector<std::string>{s.shown});
        EXPECT_EQ(Clicks(), clicks + s.clicks);
    }
    // The second question replaced slot 2 with slot 1, and neither answering it nor leaving the
    // panel resets the number.
    EXPECT_EQ(menu().DeleteBlock, 1);
}

TEST_F(HeadsetMenu, TheButtonsOfTheSceneCallTheirHandlers) {
    Open();
    struct Case {
        const char* button;
        const char* shown;
    };
    const Case cases[] = {{"StartMenu/StartGame", "SavegameMenu"},
                          {"SavegameMenu/Back", "StartMenu"},
                          {"StartMenu/SettingsButton", "SettingsMenu"},
                          {"SettingsMenu/Back", "StartMenu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Clicking the button component, not calling the handler, also tests the connection stored
        // in the scene.
        Part(c.button).GetComponent<hw::Button>()->Click();
        EXPECT_EQ(ShownPanels(), std::vector<std::string>{c.shown});
    }
    // The last case returned to the start panel, where this button lives. Quitting is only
    // recorded as a request, so the test can go on to read it.
    Part("StartMenu/ExitGame").GetComponent<hw::Button>()->Click();
    EXPECT_TRUE(ShownPanels().empty());
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(HeadsetMenu, SlotsShowTheirHeaderAndDeletingOneTurnsItNewAtOnce) {
    Open([&] {
        SaveHeader(2, "Level_3");
        // Fills the slot's remaining keys so that their absence later proves deletion. The stored
        // type is mere filler, as only existence is checked; the header is skipped to keep its
        // real contents.
        for (const std::string& key : SaveKeys::DeleteOrder(2))
            if (key != SaveKeys::Header(2))
                hw::SaveStore::Current().Save(key, hw::SaveTypeSettings{});
    });
    OculusMainMenu& m = menu();
    EXPECT_FALSE(m.SaveGame1);
    EXPECT_TRUE(m.SaveGame2);
    EXPECT_FALSE(m.SaveGame3);
    // The blocks count as shown only while their panel is open.
    m.MainMenu_StartGame();
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        const std::string block = "SavegameMenu/GameBlock_" + std::to_string(slot);
        EXPECT_EQ(Shown(block + "_New"), slot != 2);
        EXPECT_EQ(Shown(block + "_Load"), slot == 2);
    }
    EXPECT_EQ(Text("SavegameMenu/GameBlock_2_Load/GameDateTxt"), "3.11.2026");
    EXPECT_EQ(Text("SavegameMenu/GameBlock_2_Load/GameTimeTxt"), "09:41");
    EXPECT_EQ(Text("SavegameMenu/GameBlock_2_Load/GameSceneTxt"), "Level_3");

    // Answering no leaves the page, so the question has to be asked again before yes can delete
    // anything.
    m.SavegameMenu_DeleteBlock_2();
    m.SavegameMenu_DeleteNo();
    EXPECT_TRUE(SavegameSlots::Exists(2)) << "no keeps the savegame";
    m.SavegameMenu_DeleteBlock_2();
    m.SavegameMenu_DeleteYes();
    for (const std::string& key : SaveKeys::DeleteOrder(2))
        EXPECT_FALSE(hw::SaveStore::Current().Exists(key)) << key;
    // No step runs after the answer, so the handler itself must have refreshed the flag and
    // swapped the blocks.
    EXPECT_FALSE(m.SaveGame2);
    EXPECT_TRUE(Shown("SavegameMenu/GameBlock_2_New"));
    EXPECT_FALSE(Shown("SavegameMenu/GameBlock_2_Load"));
}

TEST(HeadsetMenuSlots, StartTheirGameAtOnceBehindClosingEyesAndFadingSoundWithoutAnAdvert) {
    struct Case {
        const char* name;
        Press press;
        int slot;
        bool continued;
        const char* scene;
        int ammunition;
    };
    // Both cases begin with 5 rounds in the settings. A new game resets them to 0 and starts
    // Level_1; a continued slot keeps them and loads the scene named in its header.
    const Case cases[] = {
        {"new game in an empty slot", &OculusMainMenu::SavegameMenu_Block_1, 1, false, "Level_1",
         0},
        {"continue a saved slot", &OculusMainMenu::SavegameMenu_Block_3, 3, true, "Level_4", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadsetMenuRun f;
        f.Open([&] { f.SaveHeader(3, "Level_4"); });
        for (const char* level : {"Level_1", "Level_4"}) f.WriteLevel(level);
        f.RunFor(1.5);  // the sound has faded in
        f.settings()._Ammunition = 5;
        f.menu().MainMenu_StartGame();
        c.press(f.menu());
        EXPECT_TRUE(f.ShownPanels().empty());
        EXPECT_EQ(f.settings()._SavegameSlot, c.slot);
        EXPECT_EQ(f.settings().loadNextStage, c.continued);
        EXPECT_EQ(f.settings()._Ammunition, c.ammunition);
        // Taken before the step, so that a single frame of the fade already shows as a drop.
        const float volume = hw::AudioListener::volume();
        f.world.Step();
        EXPECT_TRUE(f.world.Find(kEyes)->GetComponent<hw::ScreenFader>()->fading());
        EXPECT_LT(hw::AudioListener::volume(), volume);
        // With the step above this makes 4 steps, about 0.07 s, still short of the delay. The next
        // 12 bring it to about 0.27 s, well past it.
        f.RunFor(0.05);
        EXPECT_EQ(f.world.activeScene().name(), "Oculus_MainMenu") << "not before 0.1 s";
        f.RunFor(0.2);
        EXPECT_EQ(f.world.activeScene().name(), c.scene);
        EXPECT_FALSE(f.world.log().Contains("Show Interstitial"));
        EXPECT_FALSE(f.world.Module<hw::AdsSdk>().interstitialShowing());
    }
}

TEST_F(HeadsetMenu, SelectorsStopAtTheEndsAndLeavingEitherPanelSavesAndSetsTheQualityLevel) {
    Open();
    OculusMainMenu& m = menu();
    m.MainMenu_Settings();
    EXPECT_EQ(Text("SettingsMenu/GraphicsPanel/GraphicsText"), "mid");
    EXPECT_EQ(Text("SettingsMenu/DifficultyPanel/DifficultyText"), "medium");
    struct Step {
        Press press;
        int graphics, difficulty;
        const char* graphicsText;
        const char* difficultyText;
    };
    // Both values start at 2 and stay within 1 to 3. Each end is pressed twice: the second press
    // changes nothing but still clicks. The walk ends with graphics 3 and difficulty 1, which the
    // saves below rely on.
    const Step steps[] = {
        {&OculusMainMenu::SettingsMenu_GraphicsLeft, 1, 2, "low", "medium"},
        {&OculusMainMenu::SettingsMenu_GraphicsLeft, 1, 2, "low", "medium"},
        {&OculusMainMenu::SettingsMenu_GraphicsRight, 2, 2, "mid", "medium"},
        {&OculusMainMenu::SettingsMenu_GraphicsRight, 3, 2, "high", "medium"},
        {&OculusMainMenu::SettingsMenu_GraphicsRight, 3, 2, "high", "medium"},
        {&OculusMainMenu::SettingsMenu_DifficultyRight, 3, 3, "high", "hard"},
        {&OculusMainMenu::SettingsMenu_DifficultyRight, 3, 3, "high", "hard"},
        {&OculusMainMenu::SettingsMenu_DifficultyLeft, 3, 2, "high", "medium"},
        {&OculusMainMenu::SettingsMenu_DifficultyLeft, 3, 1, "high", "easy"},
        {&OculusMainMenu::SettingsMenu_DifficultyLeft, 3, 1, "high", "easy"},
    };
    for (const Step& s : steps) {
        const size_t clicks = Clicks();
        s.press(m);
        EXPECT_EQ(settings().graphics, s.graphics);
        EXPECT_EQ(settings().difficulty, s.difficulty);
        EXPECT_EQ(Text("SettingsMenu/GraphicsPanel/GraphicsText"), s.graphicsText);
        EXPECT_EQ(Text("SettingsMenu/DifficultyPanel/DifficultyText"), s.difficultyText);
        EXPECT_EQ(Clicks(), clicks + 1);
    }
    struct Leave {
        const char* name;
        Press open, leave;
        int graphics;
    };
    // The two ways use different graphics values, so the second cannot pass on a quality level
    // left by the first.
    const Leave ways[] = {
        {"settings panel", &OculusMainMenu::MainMenu_Settings, &OculusMainMenu::SettingsMenu_Back,
         3},
        {"savegame panel", &OculusMainMenu::MainMenu_StartGame, &OculusMainMenu::SavegameMenu_Back,
         1},
    };
    // Returns to the start panel, from which both ways open their own panel.
    m.SettingsMenu_Back();
    for (const Leave& w : ways) {
        SCOPED_TRACE(w.name);
        w.open(m);
        settings().graphics = w.graphics;
        // Removing the saved settings first means that whatever is loaded afterwards was written
        // by leaving the panel.
        hw::SaveStore::Current().Delete(SaveKeys::kSettings);
        w.leave(m);
        auto saved = hw::SaveStore::Current().Load<hw::SaveTypeSettings>(SaveKeys::kSettings);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->_Graphics, w.graphics);
        EXPECT_EQ(saved->_Difficulty, 1);
        // The setting counts from 1 and the quality level from 0, so 3 becomes level 2 and 1
        // becomes level 0.
        EXPECT_EQ(hw::QualitySettings::GetQualityLevel(), w.graphics - 1);
    }
}

TEST_F(HeadsetMenu, StartUnfreezesTimeAndFadesTheSoundInFromWhereItIs) {
    // Both values are set before the scene loads, as if left behind by an earlier scene, so the
    // menu's start has to deal with them.
    Open([] {
        hw::Time::SetTimeScale(0.5f);
        hw::AudioListener::SetVolume(0.4f);
    });
    EXPECT_EQ(hw::Time::timeScale(), 1.0f);
    EXPECT_NEAR(hw::AudioListener::volume(), 0.4f, 0.02f) << "not set to 0 first";
    RunFor(0.5);
    // Half a second covers half of the way from 0.4 to 1: 0.4 + 0.6 * 0.5 = 0.7.
    EXPECT_NEAR(hw::AudioListener::volume(), 0.7f, 0.03f);
    RunFor(1.0);
    EXPECT_GT(hw::AudioListener::volume(), 0.98f);
    EXPECT_LT(hw::AudioListener::volume(), 1.0f) << "the fade never writes its target";
}

TEST(HeadsetMenuDisplay, RaisesTheRefreshRateToTheHighestOnceTheDisplayListsThem) {
    struct Case {
        const char* name;
        double current;
        std::vector<double> listed;
        bool foveation;
        float frequency;
        const char* logged;
        int frameRate;
    };
    // The log and the display keep the exact frequency, while the frame rate is a whole number
    // with halves going to the even neighbour: 72.5 gives 72, 73.5 gives 74. A display already at
    // its highest rate still goes through the same steps.
    const Case cases[] = {
        {"a higher rate listed", 60, {60, 72}, true, 72, "72", 72},
        {"already at the highest", 72, {60, 72}, true, 72, "72", 72},
        {"half a hertz rounds to even", 60, {60, 72.5}, true, 72.5f, "72.5", 72},
        {"and up to even", 60, {60, 73.5}, true, 73.5f, "73.5", 74},
        {"no foveation", 60, {60, 90}, false, 90, "90", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadsetMenuRun f;
        hw::HeadsetDisplay::Settings& display = f.world.Module<hw::HeadsetDisplay>().settings();
        display.displayFrequency = c.current;
        display.displayFrequencies = c.listed;
        // Open runs one step and the test two more, so after 3 frames the list is still withheld.
        // Three further steps pass the fourth frame.
        display.listedAfterFrames = 4;
        display.foveationSupported = c.foveation;
        hw::HeadsetDisplay& d = f.world.Module<hw::HeadsetDisplay>();
        f.Open();
        f.world.Steps(2);
        EXPECT_FALSE(f.world.log().Contains("===========================> Old display frequency: " +
                                            std::to_string(int(c.current))))
            << "nothing before the display lists its rates";
        f.world.Steps(3);
        EXPECT_TRUE(f.world.log().Contains("===========================> Old display frequency: " +
                                           std::to_string(int(c.current))));
        EXPECT_TRUE(f.world.log().Contains(
            std::string("===========================> Setting new display frequency: ") +
            c.logged));
        EXPECT_FLOAT_EQ(d.displayFrequency(), c.frequency);
        EXPECT_EQ(hw::Application::targetFrameRate(), c.frameRate);
        // Without support the level stays off, yet the refresh rate is still raised.
        EXPECT_EQ(d.fixedFoveatedRenderingLevel(),
                  c.foveation ? hw::FoveationLevel::Medium : hw::FoveationLevel::Off);
    }
}

}  // namespace
}  // namespace ward
