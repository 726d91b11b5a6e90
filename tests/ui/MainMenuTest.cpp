/*
 * Plays the main menu from a player's side: presses its buttons with a simulated pointer, steps
 * the World frame by frame and checks which panels show, what the settings hold and which level
 * opens. MenuRun owns one World on a given data folder and registers two small levels to leave to;
 * nearly all input goes through its Press, and Shown and Text read the result back. The Menu
 * fixture gives a test one open menu with the consent question answered, while the plain tests
 * build their own runs, two on one folder where something must survive a restart. A menu must be
 * open before anything is pressed, since Press also listens to the menu's own sound source. The
 * last test presses nothing and measures the labels against their boxes instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdService.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Button.h"
#include "platform/render/CanvasSystem.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UIRect.h"
#include "platform/storage/SaveStore.h"
#include "player/Gamepad.h"
#include "progression/Management.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "support/LevelFixture.h"
#include "ui/MainMenu.h"

namespace ward {
namespace {

// Ends in a slash because the paths below the canvas are appended to it directly.
constexpr const char* kCanvas = "MainMenu/Canvas/";
// Shown reports panels in this order whatever order they were opened in, so expected lists must
// follow it.
const char* const kPanels[] = {"StartMenu", "SavegameMenu", "SelectMenu", "VRMenu",
                               "VRGamepad", "SettingsMenu", "Loading"};

// One run of the game that starts at the menu scene, with small stand-in levels to leave to.
struct MenuRun {
    // The World keeps its data in the folder, so a second run built on the same folder finds what
    // the first one saved. The cheap key derivation is set here, before a test can touch the
    // storage.
    explicit MenuRun(const test::TempFolder& data) : data(data), world(test::OptionsFor(data)) {
        test::UseFastStorage(world);
        test::LevelPlan first;
        first.scene = "Level_1";
        first.stage = 1;
        world.RegisterScenePath("Level_1", test::WriteLevel(data, first));
        // The plan's defaults already describe this level: scene Level_3, stage 11, five rounds in
        // the gun.
        test::LevelPlan third;
        world.RegisterScenePath("Level_3", test::WriteLevel(data, third));
    }
    // Opens the menu; the consent dialog over it, asked in a run's first menu, is answered
    // unless the test is about it.
    void Open(bool answerConsent = true) {
        // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
        // Press.
        ASSERT_EQ(world.LoadSceneNow("MainMenu"), "");
        world.Step();
        if (answerConsent && At("Settings/Canvas")) Press("Settings/Canvas/Box/Decline");
    }

    // Null when the object is hidden as well as when it does not exist, which is why the tests use
    // it to ask whether something is shown.
    hw::GameObject* At(const std::string& path) { return world.Find(path); }
    // The active panels and overlays of the menu, by name.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const char* panel : kPanels)
            if (At(std::string(kCanvas) + panel)) out.push_back(panel);
        // Overlays follow all the panels, so an open note reads as "SelectMenu",
        // "SelectMenu/Error".
        for (const char* overlay : {"SavegameMenu/ConfirmDelete", "SelectMenu/Error"})
            if (At(std::string(kCanvas) + overlay)) out.push_back(overlay);
        return out;
    }
    // Presses and releases the pointer over the middle of the button at `path` (below the
    // menu's canvas unless it starts with a root name), as a player's finger would.
    void Press(const std::string& path) {
        // A prefix test: rfind from position 0 can match only at the start. The slash matters,
        // because "SettingsMenu/Back" must not count as rooted under "Settings" and does get the
        // canvas prefix.
        const bool rooted = path.rfind("Settings/", 0) == 0 || path.rfind("MainMenu/", 0) == 0;
        const std::string full = rooted ? path : std::string(kCanvas) + path;
        hw::GameObject* go = At(full);
        // A hidden button fails here with its full path, before anything is dereferenced.
        ASSERT_NE(go, nullptr) << full << " is not shown";
        hw::Button* button = go->GetComponent<hw::Button>();
        ASSERT_NE(button, nullptr) << full;
        // Earlier clicks play out first, so that the voices left afterwards are this press's.
        for (int i = 0; i < 30 && !FXSource().oneShots().empty(); ++i) world.Step();
        hw::InputFeed& feed = world.Module<hw::InputSystem>().feed();
        // The pointer goes to the middle of the laid-out rectangle, so the press passes through
        // the canvas's own hit test rather than calling the button directly.
        feed.PointerMove(hw::CanvasSystem::RectOf(*go).center());
        feed.PointerButton(0, true);
        world.Step();
        // Between press and release the canvas names the button it gave the press to. If a panel
        // or overlay lies on top, that is another button or none, and the test fails here instead
        // of at some later symptom.
        ASSERT_EQ(world.Module<hw::CanvasSystem>().pressed(), button) << full << " is covered";
        // The release needs a frame of its own; pressing and releasing before a single step would
        // leave no frame in which to check who holds the press.
        feed.PointerButton(0, false);
        world.Step();
        // Counts the voices still sounding right after the release. The source was given up to 30
        // frames to fall silent first, so a plain button leaves 1 and the delete button 2.
        clicks = FXSource().oneShots().size();
    }
    // Goes on to the next path even if one press failed, so the first failure reported is the one
    // to look at.
    void Presses(std::initializer_list<const char*> paths) {
        for (const char* p : paths) Press(p);
    }
    // A phone with a gyroscope, at the input-mode panel of a new game in slot 1.
    void ToModeChoice() {
        // With a gyroscope the VR button leads straight to the VR panel; without one it first
        // raises the "SelectMenu/Error" note, and the paths the callers press next would be
        // covered or hidden.
        world.Module<hw::InputSystem>().feed().SetGyroscope(true);
        Presses({"StartMenu/StartGame", "SavegameMenu/Buttons/GameBlock_1_New"});
    }
    hw::AudioSource& FXSource() {
        return *world.Find("MainMenu/FXSource")->GetComponent<hw::AudioSource>();
    }
    // A hidden label gives a marker text, so a comparison fails readably instead of crashing on
    // null.
    std::string Text(const std::string& path) {
        hw::GameObject* go = At(std::string(kCanvas) + path);
        return go ? go->GetComponent<hw::TextLabel>()->text : "(hidden)";
    }
    MainMenu& menu() { return *world.FindObjectOfType<MainMenu>(); }
    Settings& settings() { return *Settings::Find(); }
    // Rounds to the nearest whole frame at 60 a second: 0.3 s gives 18 steps even if the product
    // falls just short of 18.
    void Run(double seconds) { world.Steps(static_cast<int>(seconds * 60 + 0.5)); }
    // Runs until the active scene is `scene`, at most `seconds`.
    bool RunUntilScene(const std::string& scene, double seconds = 5) {
        // The scene is looked at before each step, so a scene that is already active costs no
        // frame. The default 5 s allows 300 steps.
        for (int i = 0; i < seconds * 60; ++i) {
            if (world.activeScene().name() == scene) return true;
            world.Step();
        }
        // The loop ends on a step, so the scene reached by that last step still has to be checked.
        return world.activeScene().name() == scene;
    }

    // Only a reference: the folder must outlive the run, so tests declare it first.
    const test::TempFolder& data;
    hw::World world;
    size_t clicks = 0;  // the click sounds of the last press
};

// The order of the members matters: the folder is made before the run that uses it and removed
// only after the run's World is gone.
struct Menu : ::testing::Test {
    test::TempFolder data;
    MenuRun run{data};
    void SetUp() override { run.Open(); }
};

using Panels = std::vector<std::string>;

// All cases share one open menu, so each list of steps has to lead back to the start panel for the
// next case to begin there.
TEST_F(Menu, ThePanelChainLeadsForwardAndBackWithOneClickEach) {
    struct Step {
        const char* press;
        Panels shown;
    };
    struct Case {
        const char* name;
        bool gyroscope;
        std::vector<Step> steps;
    };
    // In the last case going on "Anyway" does not close the note: coming back from the VR panel
    // shows it again, and it needs a second ErrorBack before the panel's own Back can be pressed.
    const Case cases[] = {
        {"slots and back",
         false,
         {{"StartMenu/StartGame", {"SavegameMenu"}}, {"SavegameMenu/Back", {"StartMenu"}}}},
        {"settings and back",
         false,
         {{"StartMenu/SettingsButton", {"SettingsMenu"}}, {"SettingsMenu/Back", {"StartMenu"}}}},
        {"to the gamepad page and all the way back",
         true,
         {{"StartMenu/StartGame", {"SavegameMenu"}},
          {"SavegameMenu/Buttons/GameBlock_1_New", {"SelectMenu"}},
          {"SelectMenu/VR", {"VRMenu"}},
          {"VRMenu/GamepadInput", {"VRGamepad"}},
          {"VRGamepad/Back", {"VRMenu"}},
          {"VRMenu/Back", {"SelectMenu"}},
          {"SelectMenu/Back", {"SavegameMenu"}},
          {"SavegameMenu/Back", {"StartMenu"}}}},
        {"no gyroscope: the note, then VR anyway",
         false,
         {{"StartMenu/StartGame", {"SavegameMenu"}},
          {"SavegameMenu/Buttons/GameBlock_2_New", {"SelectMenu"}},
          {"SelectMenu/VR", {"SelectMenu", "SelectMenu/Error"}},
          {"SelectMenu/Error/Box/ErrorBack", {"SelectMenu"}},
          {"SelectMenu/VR", {"SelectMenu", "SelectMenu/Error"}},
          {"SelectMenu/Error/Box/Anyway", {"VRMenu"}},
          {"VRMenu/Back", {"SelectMenu", "SelectMenu/Error"}},
          {"SelectMenu/Error/Box/ErrorBack", {"SelectMenu"}},
          {"SelectMenu/Back", {"SavegameMenu"}},
          {"SavegameMenu/Back", {"StartMenu"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run.Shown(), Panels{"StartMenu"});
        // Set anew for each case, since the cases share one input feed and the value of the case
        // before would otherwise still hold.
        run.world.Module<hw::InputSystem>().feed().SetGyroscope(c.gyroscope);
        for (const Step& s : c.steps) {
            run.Press(s.press);
            EXPECT_EQ(run.Shown(), s.shown) << s.press;
            EXPECT_EQ(run.clicks, 1u) << s.press;
        }
    }
}

TEST_F(Menu, StartsUnfrozenAtSixtyFramesWithoutXRTheLateLightsAndTheSoundFadingIn) {
    EXPECT_EQ(hw::Time::timeScale(), 1.0f);
    EXPECT_EQ(hw::Application::targetFrameRate(), 60);
    EXPECT_TRUE(run.world.log().Contains("Stopping XR..."));
    // The first two lights must still be hidden when the menu has just opened, the last two
    // already lit.
    for (const auto& [light, on] : {std::pair{"MenuLights/FlickerLight_1", false},
                                    {"MenuLights/FlickerLight_2", false},
                                    {"MenuLights/FlickerLight_3", true},
                                    {"MenuLights/FlickerLight_4", true}})
        EXPECT_EQ(run.At(light) != nullptr, on) << light;
    // Only the few frames of opening the menu and answering the consent dialog have passed, so the
    // volume is still near zero.
    const float early = hw::AudioListener::volume();
    EXPECT_LT(early, 0.1f);
    // Half a second brings about half the volume, so the fade takes about a second; the further
    // second below runs well past its end.
    run.Run(0.5);
    EXPECT_NEAR(hw::AudioListener::volume(), 0.5f, 0.05f);
    run.Run(1.0);
    EXPECT_GT(hw::AudioListener::volume(), 0.95f);
    EXPECT_LT(hw::AudioListener::volume(), 1.0f) << "the fade never writes its target";
}

// Follows each choice from the menu button through the settings object into the level, where the
// player rig shows which set-up it was given.
TEST_F(Menu, EachModeChoiceArrivesInTheLevelAsItsSetUp) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;
        bool vr, controller, vrTouch;
        const char* setUp;
        const char* xrLine;
    };
    const Case cases[] = {
        {"touchscreen",
         {"SelectMenu/Standard"},
         false,
         false,
         false,
         "InitControlsTouchscreen",
         "Stopping XR..."},
        {"gaze",
         {"SelectMenu/VR", "VRMenu/NoInput"},
         true,
         false,
         false,
         "InitControlsVR",
         "Initializing XR..."},
        {"screen tap",
         {"SelectMenu/VR", "VRMenu/ButtonInput"},
         true,
         false,
         true,
         "InitControlsVRTouch",
         "Initializing XR..."},
        {"gamepad",
         {"SelectMenu/VR", "VRMenu/GamepadInput"},
         true,
         true,
         false,
         "InitControlsVRGamepad",
         "Initializing XR..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a run of its own, because making the choice leaves the menu for good.
        test::TempFolder folder;
        MenuRun r(folder);
        r.Open();
        r.ToModeChoice();
        for (const char* p : c.presses) r.Press(p);
        // The teach-in's end hands over to the menu as the last released button does.
        if (hw::GameObject* page = r.At(std::string(kCanvas) + "VRGamepad"))
            page->GetComponent<Gamepad>()->Done();
        EXPECT_EQ(r.Shown(), Panels{"Loading"});
        // The menu itself logs "Stopping XR..." when it starts, so without clearing, the
        // touchscreen case would find that line even if the level never wrote it.
        r.world.log().Clear();
        ASSERT_TRUE(r.RunUntilScene("Level_1"));
        // One more frame lets the newly active level start its objects before they are examined.
        r.world.Step();
        Settings& s = r.settings();
        EXPECT_EQ(s.useVR, c.vr);
        EXPECT_EQ(s.useController, c.controller);
        EXPECT_EQ(s.useVRTouch, c.vrTouch);
        // The rig is written with every locomotion off and input mode -1, so an entry appears only
        // if a set-up switched one on and passed on its mode. For the gamepad that is
        // ControllerMovement with mode 4. Comparing the whole list also rules out a second match.
        EXPECT_EQ(test::ControlSetUpsOf(r.world), std::vector<std::string>{c.setUp});
        EXPECT_TRUE(r.world.log().Contains(c.xrLine));
        EXPECT_TRUE(r.world.log().Contains("Go To Stage 1"));
    }
}

TEST_F(Menu, AnEmptySlotStartsANewGameEvenBesideAUsedOne) {
    hw::SaveStore::Current().Save(SaveKeys::Header(2),
                                  hw::SaveTypeGame{"3.4.2026", "09:15", "Level_3", 11});
    // Leftovers as from an earlier game; starting in an empty slot has to clear both, the flag by
    // the time the slot is chosen and the ammunition by the time the mode is.
    run.settings()._Ammunition = 7;
    run.settings().loadNextStage = true;
    run.Presses({"StartMenu/StartGame", "SavegameMenu/Buttons/GameBlock_1_New"});
    EXPECT_EQ(run.settings()._SavegameSlot, 1);
    EXPECT_FALSE(run.settings().loadNextStage);
    run.Press("SelectMenu/Standard");
    EXPECT_EQ(run.settings()._Ammunition, 0);
    EXPECT_TRUE(run.RunUntilScene("Level_1"));
}

TEST_F(Menu, AUsedSlotShowsItsCaptionsAndContinuesItsLevelWithTheSavedHealth) {
    // Play slot 2 in the third level and save there with less health.
    run.settings()._SavegameSlot = 2;
    // Goes to the level directly, without the menu; the settings object comes along and carries
    // the slot number to save under.
    ASSERT_EQ(run.world.LoadSceneNow("Level_3"), "");
    run.world.Steps(2);
    test::PlayerOf(run.world).HP = 40;
    run.world.FindObjectOfType<Management>()->Save();
    ASSERT_TRUE(run.world.log().Contains("Saved!"));
    // The expected date and time are read from the saved header, so the test does not depend on
    // when it runs.
    const auto header = hw::SaveStore::Current().Load<hw::SaveTypeGame>(SaveKeys::Header(2));
    ASSERT_TRUE(header);

    // Reopens the menu in the same World so that it looks at the slots again. Consent was answered
    // the first time, so no dialog comes up to be declined.
    run.Open();
    EXPECT_TRUE(run.menu().SaveGame2);
    EXPECT_FALSE(run.menu().SaveGame1);
    run.Press("StartMenu/StartGame");
    const std::string card = "SavegameMenu/Buttons/GameBlock_2_Load/";
    EXPECT_EQ(run.Text(card + "GameDateTxt"), header->_Date);
    EXPECT_EQ(run.Text(card + "GameTimeTxt"), header->_Time);
    EXPECT_EQ(run.Text(card + "GameSceneTxt"), "Level_3");
    // A slot offers either its Load card or its New button: the used slot 2 has lost New, the
    // empty slot 1 still has it.
    EXPECT_EQ(run.At(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_2_New"), nullptr);
    EXPECT_NE(run.At(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_1_New"), nullptr);

    run.Presses({"SavegameMenu/Buttons/GameBlock_2_Load", "SelectMenu/Standard"});
    EXPECT_TRUE(run.settings().loadNextStage);
    ASSERT_TRUE(run.RunUntilScene("Level_3"));
    run.world.Step();
    EXPECT_TRUE(run.world.log().Contains("Loaded!"));
    EXPECT_EQ(test::PlayerOf(run.world).HP, 40);
    // (1, 2, 3) is where WriteLevel puts the player; the small tolerance leaves room for the
    // frames run since the load.
    const hw::Vector3 at = test::PlayerOf(run.world).transform().position();
    EXPECT_NEAR((at - hw::Vector3{1, 2, 3}).magnitude(), 0.0f, 0.05f)
        << "the level's own start, where its first stage saved";
}

TEST_F(Menu, AContinuedSlotWithoutAReadableHeaderStartsTheFirstLevel) {
    hw::SaveStore::Current().Save(SaveKeys::Header(3),
                                  hw::SaveTypeGame{"3.4.2026", "09:15", "Level_3", 11});
    run.Open();
    run.Presses({"StartMenu/StartGame", "SavegameMenu/Buttons/GameBlock_3_Load"});
    // Removed after the card was chosen but before the mode is, so the header is already gone when
    // the menu decides which level to load.
    hw::SaveStore::Current().Delete(SaveKeys::Header(3));
    run.Press("SelectMenu/Standard");
    EXPECT_TRUE(run.RunUntilScene("Level_1"));
}

TEST_F(Menu, DeletingASlotAsksFirstThenRemovesItsSevenKeys) {
    // The storage belongs to the World and not to the scene, so this reference stays usable when
    // the menu is reopened below.
    hw::SaveStorage& storage = hw::SaveStore::Current();
    // Slot 1 is filled as well, to show that deleting its neighbour leaves it alone. Only the
    // presence of the keys is checked, so the same record serves for each.
    for (int slot : {1, 2})
        for (const std::string& key : SaveKeys::DeleteOrder(slot))
            storage.Save(key, hw::SaveTypeGame{"1.1.2026", "01:00", "Level_3", 11});
    run.Open();
    run.Press("StartMenu/StartGame");

    run.Press("SavegameMenu/Buttons/GameBlock_2_Load/Delete");
    EXPECT_EQ(run.clicks, 2u) << "the delete button clicks twice";
    EXPECT_EQ(run.menu().DeleteBlock, 2);
    EXPECT_EQ(run.Shown(), (Panels{"SavegameMenu", "SavegameMenu/ConfirmDelete"}));
    // Refusing must close the question and leave every key of the slot in place.
    run.Press("SavegameMenu/ConfirmDelete/Box/No");
    EXPECT_EQ(run.Shown(), Panels{"SavegameMenu"});
    for (const std::string& key : SaveKeys::DeleteOrder(2)) EXPECT_TRUE(storage.Exists(key)) << key;

    run.Presses(
        {"SavegameMenu/Buttons/GameBlock_2_Load/Delete", "SavegameMenu/ConfirmDelete/Box/Yes"});
    EXPECT_EQ(run.Shown(), Panels{"SavegameMenu"});
    for (const std::string& key : SaveKeys::DeleteOrder(2))
        EXPECT_FALSE(storage.Exists(key)) << key;
    for (const std::string& key : SaveKeys::DeleteOrder(1)) EXPECT_TRUE(storage.Exists(key)) << key;
    // The menu updates its flags and swaps the card for the New button at once, without being
    // reopened.
    EXPECT_FALSE(run.menu().SaveGame2);
    EXPECT_TRUE(run.menu().SaveGame1);
    EXPECT_NE(run.At(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_2_New"), nullptr);
    EXPECT_EQ(run.At(std::string(kCanvas) + "SavegameMenu/Buttons/GameBlock_2_Load"), nullptr);
}

// The first run sits in a block of its own so that its World is gone before the second opens the
// same folder, as after a real restart.
TEST(MenuRuns, GraphicsAndDifficultyStopAtTheirEndsAndPersistAcrossRuns) {
    test::TempFolder data;
    {
        MenuRun r(data);
        r.Open();
        r.Press("StartMenu/SettingsButton");
        EXPECT_EQ(r.Text("SettingsMenu/Buttons/GraphicsPanel/GraphicsText"), "mid");
        EXPECT_EQ(r.Text("SettingsMenu/Buttons/DifficultyPanel/DifficultyText"), "medium");
        struct Press {
            const char* button;
            const char* graphics;
            const char* difficulty;
        };
        // Each end is pressed once more than needed to show that it holds. Graphics goes mid,
        // high, high, then mid, low, low; difficulty goes medium, easy, easy, then medium, hard,
        // hard. Both texts are checked after each press, so a button that moves the wrong setting
        // is caught too.
        const Press presses[] = {
            {"GraphicsPanel/Right", "high", "medium"}, {"GraphicsPanel/Right", "high", "medium"},
            {"DifficultyPanel/Left", "high", "easy"},  {"DifficultyPanel/Left", "high", "easy"},
            {"GraphicsPanel/Left", "mid", "easy"},     {"GraphicsPanel/Left", "low", "easy"},
            {"GraphicsPanel/Left", "low", "easy"},     {"DifficultyPanel/Right", "low", "medium"},
            {"DifficultyPanel/Right", "low", "hard"},  {"DifficultyPanel/Right", "low", "hard"}};
        for (const Press& p : presses) {
            r.Press(std::string("SettingsMenu/Buttons/") + p.button);
            EXPECT_EQ(r.Text("SettingsMenu/Buttons/GraphicsPanel/GraphicsText"), p.graphics);
            EXPECT_EQ(r.Text("SettingsMenu/Buttons/DifficultyPanel/DifficultyText"), p.difficulty);
        }
        EXPECT_NE(hw::QualitySettings::GetQualityLevel(), 0) << "applied only on the way back";
        r.Press("SettingsMenu/Back");
        EXPECT_EQ(hw::QualitySettings::GetQualityLevel(), 0) << "low, applied at once";
    }
    MenuRun r(data);
    r.Open();
    // The settings count from 1 and the quality levels from 0: "low" is graphics 1 here but
    // quality level 0 above. Difficulty 3 is "hard".
    EXPECT_EQ(r.settings().graphics, 1);
    EXPECT_EQ(r.settings().difficulty, 3);
    r.Press("StartMenu/SettingsButton");
    EXPECT_EQ(r.Text("SettingsMenu/Buttons/GraphicsPanel/GraphicsText"), "low");
    EXPECT_EQ(r.Text("SettingsMenu/Buttons/DifficultyPanel/DifficultyText"), "hard");
}

TEST(MenuRuns, ConsentIsAskedOnceAcrossRunsAndThePrivacyButtonAsksAgain) {
    test::TempFolder data;
    {
        MenuRun r(data);
        r.Open(false);
        EXPECT_NE(r.At("Settings/Canvas"), nullptr) << "asked in the first run";
        // The advert network must wait for an answer; either answer lets it start, and declining
        // only keeps its consent off.
        EXPECT_FALSE(r.world.Module<hw::AdsSdk>().initialized());
        r.Press("Settings/Canvas/Box/Decline");
        EXPECT_EQ(r.At("Settings/Canvas"), nullptr);
        EXPECT_TRUE(r.world.Module<hw::AdsSdk>().initialized());
    }
    MenuRun r(data);
    r.Open(false);
    // The answer was stored by the first run, so the dialog stays away and the earlier refusal
    // still applies.
    EXPECT_EQ(r.At("Settings/Canvas"), nullptr);
    EXPECT_TRUE(r.world.log().Contains("GDPR consent already set."));
    EXPECT_FALSE(r.world.Module<hw::AdsSdk>().consent());
    r.Press("StartMenu/Privacy");
    EXPECT_EQ(r.clicks, 1u);
    ASSERT_NE(r.At("Settings/Canvas"), nullptr);
    r.Press("Settings/Canvas/Box/Agree");
    EXPECT_EQ(r.At("Settings/Canvas"), nullptr);
    EXPECT_TRUE(r.world.Module<hw::AdsSdk>().consent());
}

TEST_F(Menu, TheWebButtonsOpenTheirAddressesWhichAHeadlessRunNeverHandsToAnOpener) {
    struct Case {
        const char* button;
        std::optional<hw::RuntimePlatform> platform;
        const char* address;
    };
    // The same button leads to a different address on each platform; an empty platform stands for
    // neither phone and gives the web address.
    const Case cases[] = {{"MoreGames", hw::RuntimePlatform::Android, "store"},
                          {"MoreGames", hw::RuntimePlatform::IPhone, "appstore"},
                          {"MoreGames", std::nullopt, "web"},
                          {"Twitter", std::nullopt, "twitter"},
                          {"Facebook", std::nullopt, "facebook"}};
    for (const Case& c : cases) {
        run.world.app().platform = c.platform;
        // Cleared so that the line looked for can only come from this press.
        run.world.log().Clear();
        run.Press(std::string("StartMenu/") + c.button);
        const std::string url = hw::Application::Address(c.address);
        EXPECT_TRUE(run.world.log().ContainsDiag("no opener here; the address was " + url))
            << c.button << " " << c.address;
        EXPECT_EQ(run.clicks, 1u) << c.button;
    }
}

TEST(MenuRuns, OnlyTheVRModesShowAnAdvertAndTheirLoadWaitsForIt) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;
        bool advert;
        double loadStartsAfter;
    };
    // The expected delays are built from the menu's own constants, so changing those does not
    // break the test; what it fixes is that only the VR case adds the wait for the advert.
    const Case cases[] = {{"touchscreen", {"SelectMenu/Standard"}, false, MainMenu::kLoadDelay},
                          {"gaze",
                           {"SelectMenu/VR", "VRMenu/NoInput"},
                           true,
                           MainMenu::kLoadDelay + MainMenu::kAdvertWait}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        MenuRun r(folder);
        r.Open();
        hw::AdsSdk& sdk = r.world.Module<hw::AdsSdk>();
        sdk.debug = true;
        r.Run(3.0);  // the advert network has one ready
        r.ToModeChoice();
        for (const char* p : c.presses) r.Press(p);
        MainMenu& menu = r.menu();
        // Stops two frames short of the expected moment, then runs three more to end one frame
        // past it. The load must therefore begin inside that narrow window, neither early nor
        // late.
        r.Run(c.loadStartsAfter - 2.0 / 60);
        EXPECT_EQ(menu.levelLoad(), nullptr) << "not yet";
        EXPECT_EQ(r.world.Module<hw::AdsSdk>().interstitialShowing(), c.advert);
        r.Run(3.0 / 60);
        EXPECT_NE(menu.levelLoad(), nullptr);
        EXPECT_LT(hw::AudioListener::volume(), 1.0f) << "fading out";
        EXPECT_TRUE(r.RunUntilScene("Level_1"));
        if (!c.advert) continue;  // a touch level's first stage asks for its own
        // The level does not wait for the menu's advert; its closing is reported there.
        r.Run(4.0);
        // Matches only the start of the line, as what follows the colon does not matter here.
        const auto closed = [&] {
            for (const hw::LogLine& line : r.world.log().lines())
                if (line.text.rfind("Interstitial closed from: ", 0) == 0) return true;
            return false;
        };
        EXPECT_TRUE(closed());
    }
}

TEST_F(Menu, TheLoadingPanelShowsTheProgressWhileTheSoundFadesOut) {
    run.Run(0.3);  // the fade-in is under way when the player chooses
    run.Presses(
        {"StartMenu/StartGame", "SavegameMenu/Buttons/GameBlock_1_New", "SelectMenu/Standard"});
    EXPECT_EQ(run.Shown(), Panels{"Loading"});
    // This object belongs to the menu scene and may be used only while that scene is active, hence
    // the check straight after each step in the loop below.
    hw::GameObject* fill = run.At(std::string(kCanvas) + "Loading/Progress/Fill");
    ASSERT_NE(fill, nullptr);
    float lastProgress = 0, lastVolume = hw::AudioListener::volume();
    bool grew = false;
    // Bounded at 600 frames, ten seconds, so that a load that never finishes fails at the scene
    // check after the loop instead of hanging.
    for (int frame = 0; frame < 600 && run.world.activeScene().name() == "MainMenu"; ++frame) {
        run.world.Step();
        if (run.world.activeScene().name() != "MainMenu") break;
        // The bar is drawn by moving the right anchor of its fill, so that anchor is the progress
        // shown.
        const float progress = fill->GetComponent<hw::UIRect>()->anchorMax.x;
        EXPECT_GE(progress, lastProgress);
        // Without this a bar stuck at its first value would pass, since standing still also counts
        // as not going back.
        grew = grew || progress > lastProgress;
        lastProgress = progress;
        // The choice was made during the fade-in; if that kept running beside the fade-out, the
        // volume would rise again in some frame.
        EXPECT_LE(hw::AudioListener::volume(), lastVolume + 1e-6f) << "only down, never back up";
        lastVolume = hw::AudioListener::volume();
    }
    EXPECT_TRUE(grew);
    EXPECT_EQ(run.world.activeScene().name(), "Level_1");
}

// Every label of the menu and the consent dialog, hidden panels included, with the longest
// text it can show.
void VisitLabels(hw::Transform& t, const std::function<void(hw::GameObject&, std::string)>& f) {
    // Walks the transforms rather than looking objects up by path, because a lookup does not find
    // hidden ones.
    if (auto* label = t.gameObject().GetComponent<hw::TextLabel>()) {
        // Keyed by object name: a label whose text changes in play is measured with its widest
        // value, any other with the text it has in the scene.
        static const std::pair<const char*, const char*> kLongest[] = {
            {"GameDateTxt", "28.12.2026"}, {"GameTimeTxt", "12:59"},
            {"GameSceneTxt", "Level_7"},   {"GraphicsText", "high"},
            {"DifficultyText", "medium"},  {"Description", "press action button"}};
        std::string text = label->text;
        for (const auto& [name, longest] : kLongest)
            if (t.gameObject().name() == name) text = longest;
        f(t.gameObject(), text);
    }
    for (hw::Transform* child : t.children()) VisitLabels(*child, f);
}

// The search starts at the object itself and climbs to the root; null means the label is not part
// of a button.
hw::Button* ButtonAbove(hw::GameObject& go) {
    for (hw::Transform* t = &go.transform(); t; t = t->parent())
        if (auto* b = t->gameObject().GetComponent<hw::Button>()) return b;
    return nullptr;
}

TEST(MenuLayout, EveryLabelFitsItsBoxAndButtonAtBothScreenSizes) {
    hw::FontAtlas font;
    ASSERT_EQ(font.Load(), "");
    for (const hw::Resolution screen : {hw::Resolution{1280, 720}, hw::Resolution{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        test::TempFolder data;
        MenuRun r(data);
        // Set before the menu opens, so that the canvas is laid out for this size from its first
        // frame.
        r.world.app().screen = screen;
        // The consent dialog is left open, so its labels are there to be measured as well.
        r.Open(false);
        // Font sizes are given for a screen 720 high: at 1080 the scale is 1.5, so size 20 is
        // measured as 30.
        const float scale = static_cast<float>(screen.height) / 720.0f;
        int labels = 0;
        auto check = [&](hw::GameObject& go, const std::string& text) {
            ++labels;
            const hw::Rect box = hw::CanvasSystem::RectOf(go);
            hw::TextBlock block;
            block.fontSize = static_cast<float>(go.GetComponent<hw::TextLabel>()->fontSize) * scale;
            // Without wrapping the measured width is that of the whole line, so a text too long
            // for its box cannot pass by breaking into two.
            block.wrap = false;
            float w = 0, h = 0;
            hw::LayoutText(font, text, block, &w, &h);
            EXPECT_LE(w, box.width) << go.name() << " \"" << text << "\"";
            EXPECT_LE(h, box.height) << go.name() << " \"" << text << "\"";
            const hw::Rect screenBox(0, 0, static_cast<float>(screen.width),
                                     static_cast<float>(screen.height));
            // Each label box must lie within the screen and within its button. A label without a
            // button is compared with the screen twice, which is harmless.
            for (const hw::Rect& outer :
                 {screenBox, ButtonAbove(go)
                                 ? hw::CanvasSystem::RectOf(ButtonAbove(go)->gameObject())
                                 : screenBox}) {
                // Half a pixel of slack absorbs rounding in the layout.
                EXPECT_GE(box.xMin(), outer.xMin() - 0.5f) << go.name();
                EXPECT_LE(box.xMax(), outer.xMax() + 0.5f) << go.name();
                EXPECT_GE(box.yMin(), outer.yMin() - 0.5f) << go.name();
                EXPECT_LE(box.yMax(), outer.yMax() + 0.5f) << go.name();
            }
        };
        VisitLabels(r.world.Find("MainMenu")->transform(), check);
        VisitLabels(r.world.Find("Settings")->transform(), check);
        // Guards against an empty success: if the walk found few or no labels, the checks above
        // would hardly have run.
        EXPECT_GT(labels, 60);
    }
}

}  // namespace
}  // namespace ward
