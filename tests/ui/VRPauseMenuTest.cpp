/*
 * Drives the VR pause menu inside a whole player rig, with gaze, screen taps or the headset's back
 * button, and checks what a pause does to the game. Opening slows time almost to a stop, narrows
 * what the gaze can hit and speeds the gaze up to make up for the slow time; continuing undoes all
 * three. The tests feed input first and then step the world, because input takes effect with the
 * next frame. Settings changed in the menu stay in memory until its back button stores them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "interaction/Interactions.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/headset/ScreenFader.h"
#include "platform/input/InputSystem.h"
#include "platform/render/TextMesh3D.h"
#include "platform/storage/SaveStore.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeSettings.h"
#include "support/PlayerRig.h"
#include "ui/VRPauseMenu.h"

namespace ward {
namespace {

using test::Configure;

constexpr const char* kCamera = "Player/Body/UpperBody/Head/Main Camera";
constexpr const char* kInteraction = "Player/Body/UpperBody/Head/Main Camera/Interaction";
// Where the gaze finds the pause button at the player's feet and the pause page's buttons.
constexpr float kPausePitch = 75.0f;
// Positive pitch looks down and negative pitch looks up, so Continue lies above Exit.
constexpr float kContinuePitch = -5.0f;
constexpr float kExitPitch = 9.0f;

uint32_t PlayLayers() {
    return hw::LayerMask::GetMask({"Default", "Enemies", "Tool", "Ignore Player", "Pickups"});
}
// Both layers are also in the play mask. Leaving out Default, Enemies and Pickups keeps the gaze
// from using the level behind the menu.
uint32_t PauseLayers() {
    return hw::LayerMask::GetMask({"Tool", "Ignore Player"});
}

// A level with the whole player rig in one of the VR modes; the VR menu has started.
struct VRRig : test::SceneWorld {
    explicit VRRig(const Configure& mode) {
        Load(test::RigLevel(), mode);
        world.Steps(2);
    }
    VRPauseMenu& menu() { return Get<VRPauseMenu>("VRMenu"); }
    Interactions& interactions() { return Get<Interactions>(kInteraction); }
    // Paths begin at the menu because it no longer has a parent once it has started. Hidden
    // objects are found too, which lets the tests ask about closed pages.
    hw::GameObject& Part(const std::string& path) {
        hw::Transform* t = menu().transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    // Asks for the state including the parents: a page inside a closed menu counts as hidden even
    // if its own switch is on.
    bool Shown(const std::string& path) { return Part(path).activeInHierarchy(); }
    size_t Clicks() { return Get<hw::AudioSource>("VRMenu").oneShots().size(); }
    void Look(float pitch, float heading = 0) {
        world.Module<hw::InputSystem>().feed().Look(pitch, heading);
    }
    void PressBack() {
        hw::HeadsetInput& input = world.Module<hw::HeadsetInput>();
        // Down and up get a frame each, so the press is seen once and the next call counts as a
        // new press.
        input.SetButton(hw::HeadsetButton::Back, true);
        world.Step();
        input.SetButton(hw::HeadsetButton::Back, false);
        world.Step();
    }
    // Looks and taps the screen, the use command of viewer VR with tap.
    void Tap(float pitch) {
        Look(pitch);
        // The gaze needs a frame to find the button under the new view before the tap can use it.
        world.Step();
        hw::InputFeed& feed = world.Module<hw::InputSystem>().feed();
        feed.PointerMove({640, 360});
        feed.PointerButton(0, true);
        world.Step();
        feed.PointerButton(0, false);
        world.Step();
    }
    // Dwells on what the view centre shows long enough for the gaze's click (1.3 s).
    void Gaze(float pitch) {
        Look(pitch);
        Run(1.6);
    }
    std::string Text(const char* panel, const char* text) {
        return Part(std::string("VRPauseMenu/SettingsMenu/") + panel + "/" + text)
            .GetComponent<hw::TextMesh3D>()
            ->text;
    }
};

struct PauseWay {
    const char* name;
    Configure mode;
    std::function<void(VRRig&)> open;
    std::function<void(VRRig&)> close;
};

class VRPause : public ::testing::TestWithParam<PauseWay> {};

TEST_P(VRPause, FreezesTheGameAndLetsTheGazeSeeOnlyTheMenuUntilContinued) {
    const PauseWay& w = GetParam();
    VRRig r(w.mode);
    Interactions& gaze = r.interactions();
    ASSERT_EQ(gaze.layerMasks, PlayLayers());
    const float speed = gaze.speed;

    w.open(r);
    EXPECT_TRUE(r.menu()._Active);
    EXPECT_FLOAT_EQ(hw::Time::timeScale(), 0.000001f);
    EXPECT_EQ(gaze.layerMasks, PauseLayers());
    // A time scale of 0.000001 times a speed factor of 1000000 is 1, so the dwell takes as long as
    // in play although game time hardly moves.
    EXPECT_FLOAT_EQ(gaze.speed, speed * 1000000.0f);
    EXPECT_TRUE(r.Shown("VRPauseMenu/PauseMenu"));
    EXPECT_FALSE(r.Shown("VRPauseMenu/SettingsMenu"));
    EXPECT_TRUE(r.world.log().Contains("VRPauseMenu:Action"));

    w.close(r);
    EXPECT_FALSE(r.menu()._Active);
    EXPECT_EQ(hw::Time::timeScale(), 1.0f);
    EXPECT_EQ(gaze.layerMasks, PlayLayers());
    EXPECT_FLOAT_EQ(gaze.speed, speed);
    EXPECT_FALSE(r.Shown("VRPauseMenu"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, VRPause,
    ::testing::Values(PauseWay{"GazeOnThePauseButtonThenOnContinue", test::kVR,
                               [](VRRig& r) { r.Gaze(kPausePitch); },
                               [](VRRig& r) { r.Gaze(kContinuePitch); }},
                      PauseWay{"TapOnThePauseButtonThenOnContinue", test::kVRTouch,
                               [](VRRig& r) { r.Tap(kPausePitch); },
                               [](VRRig& r) { r.Tap(kContinuePitch); }},
                      PauseWay{"BackButtonTwiceInTheHeadset", test::kHeadset,
                               [](VRRig& r) { r.PressBack(); }, [](VRRig& r) { r.PressBack(); }}),
    test::CaseName());

TEST(VRPauseMenu, OpeningAndContinuingClickOnceEach) {
    VRRig r(test::kVR);
    const size_t clicks = r.Clicks();
    r.menu().Action();
    EXPECT_EQ(r.Clicks(), clicks + 1);
    r.menu().Action();
    EXPECT_EQ(r.Clicks(), clicks + 2);
    EXPECT_FALSE(r.menu()._Active);
}

TEST(VRPauseMenu, StartDetachesTheMenuAndHidesThePauseButtonOnlyInTheHeadset) {
    struct Case {
        const char* name;
        Configure mode;
        bool pauseButton, oculusMode;
    };
    const Case cases[] = {{"viewer VR", test::kVR, true, false},
                          {"VR with gamepad", test::kVRGamepad, true, false},
                          {"headset", test::kHeadset, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VRRig r(c.mode);
        VRPauseMenu& menu = r.menu();
        // Without a parent the menu doesn't inherit the player's head movement and has to be
        // placed by its own code.
        EXPECT_EQ(menu.transform().parent(), nullptr);
        EXPECT_TRUE(menu._Init);
        EXPECT_EQ(menu._OculusMode, c.oculusMode);
        EXPECT_EQ(r.Shown("PauseButton"), c.pauseButton);
        EXPECT_FALSE(r.Shown("VRPauseMenu"));
        EXPECT_EQ(menu._Interactions.get(), &r.interactions());
        EXPECT_EQ(menu._ScreenFade.get(), &r.Get<hw::ScreenFader>(kCamera));
    }
}

TEST(VRPauseMenu, TheHeadsetMenuSceneRemovesIt) {
    test::SceneWorld s;
    std::string level = test::RigLevel();
    // PlayerTest has 10 letters, so just the scene name is exchanged. The name must occur in the
    // rig's level, or replace would throw for a position out of range.
    level.replace(level.find("PlayerTest"), 10, "Oculus_MainMenu");
    s.Load(level, test::kHeadset);
    s.world.Steps(2);
    hw::HeadsetInput& input = s.world.Module<hw::HeadsetInput>();
    input.SetButton(hw::HeadsetButton::Back, true);
    // Back stays pressed through both frames, yet nothing may react: a menu that paused here would
    // leave time slowed in the scene.
    s.world.Steps(2);
    EXPECT_EQ(s.world.FindObjectOfType<VRPauseMenu>(true), nullptr);
    EXPECT_EQ(hw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(s.world.log().Contains("VRPauseMenu:Action"));
}

TEST(VRPauseMenu, IgnoredWhileThePlayerInspectsOrHasTheEyesClosed) {
    struct Case {
        const char* name;
        std::function<void(VRRig&)> block;
    };
    const Case cases[] = {
        {"inspecting", [](VRRig& r) { r.interactions()._Watching = true; }},
        {"eyes closed", [](VRRig& r) { r.Get<hw::ScreenFader>(kCamera).SetCurrentAlpha(1); }},
        {"eyes opening",
         [](VRRig& r) {
             // One frame into the fade the eyes are neither closed nor fully open, and this still
             // blocks the menu.
             r.Get<hw::ScreenFader>(kCamera).SetCurrentAlpha(1);
             r.Get<hw::ScreenFader>(kCamera).FadeIn();
             r.world.Step();
         }},
    };
    for (const Case& c : cases) {
        // A blocked press must change nothing in either state: it may not open a closed menu and
        // may not close an open one.
        for (bool open : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (open ? ", open" : ", closed"));
            VRRig r(test::kHeadset);
            if (open) r.PressBack();
            ASSERT_EQ(r.menu()._Active, open);
            const size_t clicks = r.Clicks();
            c.block(r);
            // When the menu is open, the opening press has logged an action already. Clearing
            // makes the later check show that the blocked press did reach Action and was turned
            // down there.
            r.world.log().Clear();
            r.PressBack();
            EXPECT_TRUE(r.world.log().Contains("VRPauseMenu:Action"));
            EXPECT_EQ(r.menu()._Active, open);
            EXPECT_EQ(r.Clicks(), clicks);
            EXPECT_FLOAT_EQ(hw::Time::timeScale(), open ? 0.000001f : 1.0f);
        }
    }
}

TEST(VRPauseMenu, FollowsThePlayerAndTurnsWithTheViewOnlyWhileClosedAndNotSteep) {
    struct Case {
        const char* name;
        Configure mode;
        float pitch;
        bool open;
        bool turns;
    };
    // In viewer VR the view turns the menu from slightly down to 82 degrees; 83 is past the limit.
    // The pause button at 75 degrees is inside this range, so it comes round to wherever the
    // player looks down.
    const Case cases[] = {
        {"looking slightly down", test::kVR, 1, false, true},
        {"looking down 82 degrees", test::kVR, 82, false, true},
        {"looking down 83 degrees", test::kVR, 83, false, false},
        {"looking up", test::kVR, -10, false, false},
        {"open", test::kVR, 0, true, false},
        {"headset", test::kHeadset, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VRRig r(c.mode);
        if (c.open) r.menu().LoadPauseMenu();
        r.Look(c.pitch, 120);
        r.world.Step();
        // Moved in a separate frame after the turn: the position follows in all cases, also while
        // open, even where the heading doesn't.
        r.Object("Player").transform().SetPosition({3, 0.92f, -2});
        r.world.Step();
        const hw::Transform& menu = r.menu().transform();
        EXPECT_NEAR((menu.position() - hw::Vector3{3, 0.92f, -2}).magnitude(), 0, 1e-4);
        EXPECT_NEAR(menu.eulerAngles().y, c.turns ? 120 : 0, 0.1);
        // Pitch isn't taken over, so the menu stays level even when the player looks down 82
        // degrees.
        EXPECT_NEAR(menu.eulerAngles().x, 0, 1e-3);
    }
}

TEST(VRPauseMenu, OpeningFacesTheHeadingOfThatMoment) {
    VRRig r(test::kHeadset);
    r.Look(30, 200);
    r.world.Step();
    r.PressBack();
    // A later heading of 10 has no effect; the menu keeps the 200 it took when it opened, so the
    // buttons stay where they are while the player looks around.
    r.Look(0, 10);
    r.world.Steps(3);
    EXPECT_NEAR(r.menu().transform().eulerAngles().y, 200, 0.1);
}

TEST(VRPauseMenu, SelectorsStopAtTheEndsAndBackSavesAndAppliesTheGraphics) {
    VRRig r(test::kVR);
    VRPauseMenu& menu = r.menu();
    Settings& settings = *Settings::Find();
    menu.LoadPauseMenu();
    size_t clicks = r.Clicks();
    menu.PauseMenu_Settings();
    EXPECT_FALSE(r.Shown("VRPauseMenu/PauseMenu"));
    EXPECT_TRUE(r.Shown("VRPauseMenu/SettingsMenu"));
    EXPECT_EQ(r.Text("GraphicsPanel", "GraphicsText"), "mid");
    EXPECT_EQ(r.Text("DifficultyPanel", "DifficultyText"), "medium");
    EXPECT_EQ(r.Clicks(), ++clicks);

    struct Step {
        void (VRPauseMenu::*press)();
        int graphics, difficulty;
        const char* graphicsText;
        const char* difficultyText;
    };
    // Graphics starts at 2: right gives 3, a second right stays at 3, and three lefts give 2, 1
    // and 1. A press at an end still makes a click.
    const Step steps[] = {
        {&VRPauseMenu::SettingsMenu_GraphicsRight, 3, 2, "high", "medium"},
        {&VRPauseMenu::SettingsMenu_GraphicsRight, 3, 2, "high", "medium"},
        {&VRPauseMenu::SettingsMenu_GraphicsLeft, 2, 2, "mid", "medium"},
        {&VRPauseMenu::SettingsMenu_GraphicsLeft, 1, 2, "low", "medium"},
        {&VRPauseMenu::SettingsMenu_GraphicsLeft, 1, 2, "low", "medium"},
        {&VRPauseMenu::SettingsMenu_DifficultyLeft, 1, 1, "low", "easy"},
        {&VRPauseMenu::SettingsMenu_DifficultyLeft, 1, 1, "low", "easy"},
        {&VRPauseMenu::SettingsMenu_DifficultyRight, 1, 2, "low", "medium"},
        {&VRPauseMenu::SettingsMenu_DifficultyRight, 1, 3, "low", "hard"},
        {&VRPauseMenu::SettingsMenu_DifficultyRight, 1, 3, "low", "hard"},
    };
    for (const Step& s : steps) {
        (menu.*s.press)();
        EXPECT_EQ(settings.graphics, s.graphics);
        EXPECT_EQ(settings.difficulty, s.difficulty);
        EXPECT_EQ(r.Text("GraphicsPanel", "GraphicsText"), s.graphicsText);
        EXPECT_EQ(r.Text("DifficultyPanel", "DifficultyText"), s.difficultyText);
        EXPECT_EQ(r.Clicks(), ++clicks);
    }
    EXPECT_FALSE(hw::SaveStore::Current().Exists(SaveKeys::kSettings));

    menu.SettingsMenu_Back();
    EXPECT_TRUE(r.Shown("VRPauseMenu/PauseMenu"));
    EXPECT_FALSE(r.Shown("VRPauseMenu/SettingsMenu"));
    EXPECT_EQ(r.Clicks(), ++clicks);
    auto saved = hw::SaveStore::Current().Load<hw::SaveTypeSettings>(SaveKeys::kSettings);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->_Graphics, 1);
    EXPECT_EQ(saved->_Difficulty, 3);
    // The setting counts from 1 and the quality level from 0, so low, stored as 1, becomes level
    // 0.
    EXPECT_EQ(hw::QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(menu._Active) << "still paused";
}

TEST(VRPauseMenu, ExitQuitsInViewerVRAndReturnsToTheHeadsetMenuInTheHeadset) {
    for (bool headset : {false, true}) {
        SCOPED_TRACE(headset ? "headset" : "viewer VR");
        VRRig r(headset ? test::kHeadset : test::kVR);
        const auto menuScene = r.data.path() / "HeadsetMenu.json";
        std::ofstream(menuScene) << R"({ "scene": "Oculus_MainMenu", "objects": [] })";
        r.world.RegisterScenePath("Oculus_MainMenu", menuScene.string());
        // The volume is static, not part of the rig, and the headset case fades it, so it is set
        // to a known value before the sound is compared.
        hw::AudioListener::SetVolume(1);
        r.menu().LoadPauseMenu();
        const size_t clicks = r.Clicks();
        r.menu().PauseMenu_ExitGame();
        EXPECT_EQ(r.Clicks(), clicks + 1);
        // Leaving ends the pause too, so the next scene doesn't start with slowed time.
        EXPECT_EQ(hw::Time::timeScale(), 1.0f);
        EXPECT_EQ(r.interactions().layerMasks, PlayLayers());
        EXPECT_EQ(r.world.quitRequested(), !headset);
        EXPECT_EQ(r.Shown("VRPauseMenu/PauseMenu"), !headset);
        if (!headset) continue;
        hw::ScreenFader& eyes = r.Get<hw::ScreenFader>(kCamera);
        r.world.Step();
        EXPECT_TRUE(eyes.fading()) << "the eyes close";
        EXPECT_LT(hw::AudioListener::volume(), 1.0f) << "the sound fades";
        // With the one frame before it this is still under 0.1 s; the next run goes well past it.
        r.Run(0.05);
        EXPECT_EQ(r.world.activeScene().name(), "PlayerTest") << "not before 0.1 s";
        r.Run(0.3);
        EXPECT_EQ(r.world.activeScene().name(), "Oculus_MainMenu");
        EXPECT_GT(hw::AudioListener::volume(), 0.5f) << "loaded while the sound still fades";
    }
}

TEST(VRPauseMenu, TheGazeUsesTheMenuWhileFrozen) {
    VRRig r(test::kVR);
    r.Gaze(kPausePitch);
    ASSERT_TRUE(r.menu()._Active);
    // This dwell happens at the slowed time scale, so it completes because of the raised gaze
    // speed.
    r.Gaze(kExitPitch);
    EXPECT_TRUE(r.world.quitRequested());
}

}  // namespace
}  // namespace ward
