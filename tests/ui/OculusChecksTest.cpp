/*
 * Runs three small components in worlds assembled by hand: one picks between two objects from a
 * settings flag, one toggles a note as controllers come and go, and one mirrors controller input
 * into a label and three images. Each test creates the objects, assigns the component's public
 * pointers, and only then steps the world, because the results are read from what the component
 * did during those steps. Input is changed through the headset module between steps.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/render/Image.h"
#include "platform/render/TextLabel.h"
#include "support/LevelFixture.h"
#include "ui/OculusDebug.h"
#include "ui/OculusGamepadCheck.h"
#include "ui/OculusModeCheck.h"

namespace ward {
namespace {

// The folder is declared before the world because the world's options are built from it; members
// are also destroyed in reverse, so the folder outlives the world.
struct Checks : ::testing::Test {
    test::TempFolder data;
    hw::World world{test::OptionsFor(data)};
    hw::HeadsetInput& input() { return world.Module<hw::HeadsetInput>(); }
};

TEST_F(Checks, ModeCheckShowsTheObjectOfTheBuildAndThePhoneOneWithoutSettings) {
    struct Case {
        const char* name;
        bool withSettings, headset;
        bool oculusShown, normalShown, checkKept;
    };
    // Without a settings object the normal object is shown, as on the phone, but the check also
    // disappears from its holder and a message is logged.
    const Case cases[] = {{"headset build", true, true, true, false, true},
                          {"phone build", true, false, false, true, true},
                          {"no settings object", false, false, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case keeps the settings object and the log of one case out of the next.
        hw::World w(test::OptionsFor(data));
        if (c.withSettings) test::MakeSettings(w, [&](Settings& s) { s.OculusVR = c.headset; });
        hw::GameObject& oculus = w.CreateGameObject("OculusObject");
        hw::GameObject& normal = w.CreateGameObject("NormalObject");
        // Both objects start opposite to what is expected, so a check that did nothing would fail.
        // In the headset case the Oculus object starts inactive and has to end active.
        oculus.SetActive(!c.oculusShown);
        normal.SetActive(!c.normalShown);
        hw::GameObject& holder = w.CreateGameObject("Check");
        auto& check = holder.AddComponent<OculusModeCheck>();
        check._OculusObject = &oculus;
        check._NormalObject = &normal;
        w.Steps(2);
        EXPECT_EQ(oculus.activeSelf(), c.oculusShown);
        EXPECT_EQ(normal.activeSelf(), c.normalShown);
        EXPECT_EQ(holder.GetComponent<OculusModeCheck>() != nullptr, c.checkKept);
        EXPECT_EQ(w.log().Contains("Can't find Settings for OculusActivate Script"),
                  !c.withSettings);
    }
}

TEST_F(Checks, TheControllerNoteFollowsTheConnectionAndChangesOnlyWithIt) {
    hw::GameObject& note = world.CreateGameObject("Note");
    auto& check = world.CreateGameObject("Check").AddComponent<OculusGamepadCheck>();
    check._Text = &note;
    input().SetConnected(false, false);
    world.Step();
    EXPECT_TRUE(note.activeSelf());
    EXPECT_TRUE(check._ShowText);
    struct Step {
        bool left, right, shown;
    };
    // The rows run in order on one world. One connected controller, left or right, is enough to
    // hide the note; it returns only when both are gone.
    const Step steps[] = {{true, false, false},
                          {true, true, false},
                          {false, true, false},
                          {false, false, true},
                          {false, true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.left) + std::to_string(s.right));
        input().SetConnected(s.left, s.right);
        world.Step();
        EXPECT_EQ(note.activeSelf(), s.shown);
        EXPECT_EQ(check._ShowText, s.shown);
    }
    // Only a change of the connection touches the note.
    note.SetActive(true);
    // The right controller is still connected, so a check that wrote its state every frame would
    // hide the note again during these steps.
    world.Steps(3);
    EXPECT_TRUE(note.activeSelf());
}

TEST_F(Checks, DebugPanelShowsTheActiveControllersInputs) {
    hw::GameObject& panel = world.CreateGameObject("Panel");
    auto& debug = panel.AddComponent<OculusDebug>();
    auto part = [&](const char* name) -> hw::GameObject& {
        return world.CreateGameObject(name, &panel.transform());
    };
    debug._TouchpadAxis = &part("Axis").AddComponent<hw::TextLabel>();
    debug._BtnTouchpad = &part("Touchpad").AddComponent<hw::Image>();
    debug._BtnBack = &part("Back").AddComponent<hw::Image>();
    debug._BtnTrigger = &part("Trigger").AddComponent<hw::Image>();
    const hw::Color white = hw::Color::white(), black = hw::Color::black(),
                    grey{0.5f, 0.5f, 0.5f, 1};
    struct Case {
        const char* name;
        std::function<void(hw::HeadsetInput&)> hold;
        const char* axis;
        hw::Color touchpad, back, trigger;
    };
    // A resting finger gives grey, but a press turns the pad white even though the touch is still
    // held. Without a controller the held trigger reads as released.
    const Case cases[] = {
        {"nothing", [](hw::HeadsetInput&) {}, "X:0 Y:0", black, black, black},
        {"finger resting",
         [](hw::HeadsetInput& in) {
             in.SetTouch(true, {0.25f, -0.5f});
         },
         "X:0.25 Y:-0.5", grey, black, black},
        {"pad pressed",
         [](hw::HeadsetInput& in) {
             in.SetTouch(true, {1, 0});
             in.SetButton(hw::HeadsetButton::PrimaryTouchpad, true);
         },
         "X:1 Y:0", white, black, black},
        {"back held", [](hw::HeadsetInput& in) { in.SetButton(hw::HeadsetButton::Back, true); },
         "X:0 Y:0", black, white, black},
        {"trigger held",
         [](hw::HeadsetInput& in) { in.SetButton(hw::HeadsetButton::PrimaryIndexTrigger, true); },
         "X:0 Y:0", black, black, white},
        {"no controller",
         [](hw::HeadsetInput& in) {
             in.SetButton(hw::HeadsetButton::PrimaryIndexTrigger, true);
             in.SetConnected(false, false);
         },
         "X:0 Y:0", black, black, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so whatever the previous case held is released first. The
        // connection is set before the hold, which lets the last case undo it.
        input().ReleaseAll();
        input().SetConnected(false, true);
        c.hold(input());
        world.Step();
        EXPECT_EQ(debug._TouchpadAxis->text, c.axis);
        EXPECT_EQ(debug._BtnTouchpad->color, c.touchpad);
        EXPECT_EQ(debug._BtnBack->color, c.back);
        EXPECT_EQ(debug._BtnTrigger->color, c.trigger);
    }
}

}  // namespace
}  // namespace ward
