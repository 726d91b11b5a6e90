/*
 * Presses the touch menu's buttons in a small level and checks what follows: time scale, visible
 * panels, clicks, saved settings and the scene loaded. The fixture builds the settings, writes its
 * scenes as JSON into a temporary folder, loads "Level_2" and looks up the menu in it. The tests
 * call the menu directly and step the world only where an effect needs frames. A scene change ends
 * the life of `menu`, which must then be looked up again, while `settings` stays valid through it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/render/TextLabel.h"
#include "platform/storage/SaveStore.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "progression/SaveTypeSettings.h"
#include "support/LevelFixture.h"
#include "ui/TouchMenu.h"

namespace ward {
namespace {

// A settings panel of the shape the menu looks for.
std::string SettingsPanel(const char* name) {
    // The names must match the path that Text() walks. Both labels start as "?", so a test can
    // recognise a label the menu has not written to.
    return std::string(R"({ "name": ")") + name + R"(", "active": false, "children": [
        { "name": "Buttons", "children": [
            { "name": "GraphicsPanel", "children": [ { "name": "GraphicsText",
                "components": [ { "type": "TextLabel", "text": "?" } ] } ] },
            { "name": "DifficultyPanel", "children": [ { "name": "DifficultyText",
                "components": [ { "type": "TextLabel", "text": "?" } ] } ] } ] } ] })";
}

// The player rig with the whole touch menu and two scenes it can leave to.
struct Menu : ::testing::Test {
    test::TempFolder data;
    hw::World world{test::OptionsFor(data)};
    Settings* settings = nullptr;
    TouchMenu* menu = nullptr;

    void SetUp() override {
        settings = &test::MakeSettings(world, {}, true);
        hw::GameObject& consent = world.CreateGameObject("Canvas");
        consent.SetActive(false);
        consent.transform().SetParent(&settings->transform());
        for (const char* scene : {"MainMenu", "Level_1", "Level_3"}) WriteScene(scene);
        // Paths with "./" start at the TouchMenu object, and "../" leads to its sibling. The
        // canvas and its panels start hidden and the controls shown, so a visible panel or hidden
        // controls are the menu's doing.
        const std::string level = R"({ "scene": "Level_2", "objects": [
          { "name": "Player", "tag": "Playr", "components": [ { "type": "Player" } ],
            "children": [ { "name": "Interface", "children": [
              { "name": "TouchControls" },
              { "name": "TouchMenu", "components": [
                  { "type": "AudioSource", "playOnAwake": false },
                  { "type": "TouchMenu", "_Canvas": "./Canvas", "_PauseMenu": "./Canvas/Pause",
                    "_DeathMenu": "./Canvas/Death", "_GameEndMenu": "./Canvas/GameEnd",
                    "_LoadingMenu": "./Canvas/Loading", "_TouchControls": "../TouchControls",
                    "_AudioSource": ".", "_ClickSound": "clip:menu_click" } ],
                "children": [ { "name": "Canvas", "active": false, "children": [
                    { "name": "Pause", "active": false }, )" +
                                  SettingsPanel("Settings") + R"(,
                    { "name": "Death", "active": false },
                    { "name": "GameEnd", "active": false },
                    { "name": "Loading", "active": false } ] } ] } ] } ] } ] })";
        const auto path = data.path() / "Level_2.json";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // LoadSceneNow reads it.
        std::ofstream(path) << level;
        ASSERT_EQ(world.LoadSceneNow(path.string()), "");
        world.Step();
        menu = world.FindObjectOfType<TouchMenu>(true);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests may use
        // `menu` unchecked.
        ASSERT_NE(menu, nullptr);
    }
    void WriteScene(const std::string& name) {
        const auto path = data.path() / (name + ".json");
        std::ofstream(path) << R"({ "scene": ")" + name + R"(", "objects": [] })";
        // The menu asks for scenes by name, and registering ties the name to this file. An empty
        // scene will do, since the tests check only the name of the active scene.
        world.RegisterScenePath(name, path.string());
    }
    hw::GameObject& At(const std::string& path) {
        // This also has to reach inactive objects, as the tests use it on hidden panels. The
        // result is not checked, so the path must exist.
        return world.FindWithTag("Playr")->transform().Find(path)->gameObject();
    }
    // The object's own flag only: a panel can count as shown under a hidden canvas, hence the
    // separate canvas checks.
    bool Shown(const std::string& path) { return At(path).activeSelf(); }
    size_t Clicks() {
        return At("Interface/TouchMenu").GetComponent<hw::AudioSource>()->oneShots().size();
    }
    Player& player() { return test::PlayerOf(world); }
    std::string Text(const char* which) {
        return At(std::string("Interface/TouchMenu/Canvas/Settings/Buttons/") + which)
            .GetComponent<hw::TextLabel>()
            ->text;
    }
    // The frame count comes from real seconds at 60 a second and does not depend on the time
    // scale, which the menu drops to almost zero.
    void Run(double realSeconds) { world.Steps(static_cast<int>(realSeconds * 60 + 0.5)); }
};

constexpr const char* kCanvas = "Interface/TouchMenu/Canvas";

TEST_F(Menu, EachPanelFreezesTheGameHidesTheControlsAndOnlyDeathAsksForAnAdvert) {
    struct Case {
        const char* name;
        std::function<void(TouchMenu&)> open;
        const char* panel;
        bool advert;
    };
    const Case cases[] = {{"pause", &TouchMenu::LoadPauseMenu, "Pause", false},
                          {"death", &TouchMenu::LoadDeathMenu, "Death", true},
                          {"game end", &TouchMenu::LoadGameEndMenu, "GameEnd", false}};
    for (const Case& c : cases) {
        // Without this, the advert of the "death" case would still be in the log for "game end".
        world.log().Clear();
        const size_t clicks = Clicks();
        c.open(*menu);
        EXPECT_FLOAT_EQ(hw::Time::timeScale(), 0.00001f) << c.name;
        EXPECT_TRUE(Shown(kCanvas)) << c.name;
        EXPECT_TRUE(Shown(std::string(kCanvas) + "/" + c.panel)) << c.name;
        EXPECT_FALSE(Shown("Interface/TouchControls")) << c.name;
        EXPECT_EQ(menu->activeMenu()->name(), c.panel) << c.name;
        EXPECT_EQ(Clicks(), clicks + 1) << c.name;
        EXPECT_EQ(world.log().Contains("Show Interstitial"), c.advert) << c.name;
        At(std::string(kCanvas) + "/" + c.panel).SetActive(false);
    }
}

TEST_F(Menu, ContinueRestoresExactlyOneAndTheControls) {
    menu->LoadPauseMenu();
    Run(0.5);
    const size_t clicks = Clicks();
    menu->ContinueGame();
    // Compared exactly, not with a float tolerance: the scale must be set back to 1, not nearly 1.
    EXPECT_EQ(hw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(kCanvas));
    EXPECT_FALSE(Shown(std::string(kCanvas) + "/Pause"));
    EXPECT_TRUE(Shown("Interface/TouchControls"));
    EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(Menu, TheWaysOutUnfreezeShowTheLoadingPanelAndLoadTheirScene) {
    // Slot 2 gets a savegame that names "Level_3"; slot 1 stays empty, which sends a retry to
    // "Level_1".
    hw::SaveStore::Current().Save(SaveKeys::Header(2),
                                  hw::SaveTypeGame{"1.1.2025", "10:00", "Level_3", 9});
    struct Case {
        const char* name;
        int slot;
        std::function<void(TouchMenu&)> open;
        std::function<void(TouchMenu&)> leave;
        const char* scene;
        bool loadNextStageBefore, loadNextStage;
        bool eyesClosed;
    };
    // Where `loadNextStage` should change, it starts with the opposite value; "exit" must leave it
    // at true.
    const Case cases[] = {
        {"exit", 1, &TouchMenu::LoadPauseMenu, &TouchMenu::ExitGame, "MainMenu", true, true, true},
        {"restart", 1, &TouchMenu::LoadPauseMenu, &TouchMenu::RestartGame, "Level_1", true, false,
         false},
        {"retry without a savegame", 1, &TouchMenu::LoadDeathMenu, &TouchMenu::RetryGame, "Level_1",
         true, false, false},
        {"retry with a savegame", 2, &TouchMenu::LoadDeathMenu, &TouchMenu::RetryGame, "Level_3",
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->_SavegameSlot = c.slot;
        settings->loadNextStage = c.loadNextStageBefore;
        settings->_Ammunition = 7;
        c.open(*menu);
        c.leave(*menu);
        // These hold before a frame has run: the game is unfrozen and the loading panel is up
        // while the old scene is still there. `activeMenu()` still gives the panel that was left,
        // now switched off.
        EXPECT_EQ(hw::Time::timeScale(), 1.0f);
        EXPECT_TRUE(Shown(std::string(kCanvas) + "/Loading"));
        EXPECT_FALSE(menu->activeMenu()->activeSelf());
        // (Whether the eyes close is the player's own test: in touch mode they are its
        // eyelid images, not the headset fader.)
        world.Step();
        EXPECT_EQ(world.activeScene().name(), c.scene);
        EXPECT_EQ(settings->loadNextStage, c.loadNextStage);
        EXPECT_EQ(settings->_Ammunition, 7) << "the carried ammunition is left alone";
        // Back to the start for the next case. The old menu went with its scene, so the pointer is
        // renewed before it is used again.
        world.LoadSceneNow((data.path() / "Level_2.json").string());
        world.Step();
        menu = world.FindObjectOfType<TouchMenu>(true);
        ASSERT_NE(menu, nullptr);
    }
}

TEST_F(Menu, SelectorsStayWithinOneToThreeAndShowTheirWords) {
    settings->graphics = 2;
    settings->difficulty = 2;
    menu->LoadPauseMenu();
    menu->LoadSettingsMenu(&At(std::string(kCanvas) + "/Settings"));
    EXPECT_FALSE(Shown(std::string(kCanvas) + "/Pause"));
    EXPECT_TRUE(Shown(std::string(kCanvas) + "/Settings"));
    EXPECT_EQ(Text("GraphicsPanel/GraphicsText"), "mid");
    EXPECT_EQ(Text("DifficultyPanel/DifficultyText"), "medium");
    struct Step {
        std::function<void(TouchMenu&)> press;
        int graphics, difficulty;
        const char *graphicsText, *difficultyText;
    };
    // The rows build on one another, starting from 2 and 2. A repeated row is a press at the end
    // of the range: from 3, Right stays at 3 and still clicks.
    const Step steps[] = {
        {&TouchMenu::SettingsMenu_GraphicsRight, 3, 2, "high", "medium"},
        {&TouchMenu::SettingsMenu_GraphicsRight, 3, 2, "high", "medium"},
        {&TouchMenu::SettingsMenu_GraphicsLeft, 2, 2, "mid", "medium"},
        {&TouchMenu::SettingsMenu_GraphicsLeft, 1, 2, "low", "medium"},
        {&TouchMenu::SettingsMenu_GraphicsLeft, 1, 2, "low", "medium"},
        {&TouchMenu::SettingsMenu_DifficultyLeft, 1, 1, "low", "easy"},
        {&TouchMenu::SettingsMenu_DifficultyLeft, 1, 1, "low", "easy"},
        {&TouchMenu::SettingsMenu_DifficultyRight, 1, 2, "low", "medium"},
        {&TouchMenu::SettingsMenu_DifficultyRight, 1, 3, "low", "hard"},
        {&TouchMenu::SettingsMenu_DifficultyRight, 1, 3, "low", "hard"},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++n);
        const size_t clicks = Clicks();
        s.press(*menu);
        EXPECT_EQ(settings->graphics, s.graphics);
        EXPECT_EQ(settings->difficulty, s.difficulty);
        EXPECT_EQ(Text("GraphicsPanel/GraphicsText"), s.graphicsText);
        EXPECT_EQ(Text("DifficultyPanel/DifficultyText"), s.difficultyText);
        EXPECT_EQ(Clicks(), clicks + 1);
    }
}

TEST_F(Menu, ALevelOutsideTheSelectorsLeavesItsTextAlone) {
    settings->graphics = 7;
    menu->LoadPauseMenu();
    menu->LoadSettingsMenu(&At(std::string(kCanvas) + "/Settings"));
    EXPECT_EQ(Text("GraphicsPanel/GraphicsText"), "?");
    // Right neither raises 7 nor pulls it back to 3, while Left subtracts one to give 6. The menu
    // has no word for either number, so the label keeps its "?".
    menu->SettingsMenu_GraphicsRight();
    EXPECT_EQ(settings->graphics, 7);
    menu->SettingsMenu_GraphicsLeft();
    EXPECT_EQ(settings->graphics, 6);
    EXPECT_EQ(Text("GraphicsPanel/GraphicsText"), "?");
}

TEST_F(Menu, LeavingTheSettingsSavesAtOnceAndAppliesGraphicsBehindTheLoadingPanel) {
    settings->graphics = 1;
    settings->UpdateGraphics();
    ASSERT_EQ(hw::QualitySettings::GetQualityLevel(), 0);
    menu->LoadPauseMenu();
    menu->LoadSettingsMenu(&At(std::string(kCanvas) + "/Settings"));
    menu->SettingsMenu_GraphicsRight();
    menu->SettingsMenu_GraphicsRight();
    menu->ExitSettingsMenu();
    // Read back from the store with no frame in between, which shows that the save happens inside
    // ExitSettingsMenu.
    std::optional<hw::SaveTypeSettings> saved =
        hw::SaveStore::Current().Load<hw::SaveTypeSettings>(SaveKeys::kSettings);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->_Graphics, 3);
    EXPECT_FALSE(Shown(std::string(kCanvas) + "/Settings"));
    EXPECT_TRUE(Shown(std::string(kCanvas) + "/Loading"));
    EXPECT_EQ(hw::QualitySettings::GetQualityLevel(), 0) << "applied later";
    world.Steps(6);
    EXPECT_EQ(hw::QualitySettings::GetQualityLevel(), 2);
    Run(0.5);  // 0.7 s of real time at the frozen scale
    EXPECT_TRUE(Shown(std::string(kCanvas) + "/Loading"));
    EXPECT_FALSE(Shown(std::string(kCanvas) + "/Pause"));
    // 6, 30 and 24 frames make one real second since the exit. The panels swap after frame 36 and
    // by frame 60, though game time is almost frozen.
    Run(0.4);
    EXPECT_FALSE(Shown(std::string(kCanvas) + "/Loading"));
    EXPECT_TRUE(Shown(std::string(kCanvas) + "/Pause"));
}

TEST_F(Menu, ThePrivacyButtonOpensTheConsentDialogWithoutAClick) {
    // The dialog is the "Canvas" object that SetUp put under the settings, not the touch menu's
    // own canvas.
    ASSERT_NE(menu->consentDialog(), nullptr);
    menu->LoadPauseMenu();
    const size_t clicks = Clicks();
    menu->ShowGDPRDialogue();
    EXPECT_TRUE(menu->consentDialog()->activeSelf());
    EXPECT_EQ(Clicks(), clicks);
}

}  // namespace
}  // namespace ward
