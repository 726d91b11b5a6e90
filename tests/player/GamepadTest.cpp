/*
 * Feeds button and stick input to a page that teaches the game a gamepad's layout, then checks the
 * prompts, the page's step number and the values that arrive in the settings. A teach-in starts
 * with StartConfig and runs through up, left, down, right, action and run; a stick shortens it,
 * buttons go through every stage. Further tests cover which of several held buttons is seen,
 * starting over, and the log lines for pads coming and going.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/storage/SaveStore.h"
#include "player/Gamepad.h"
#include "progression/Settings.h"
#include "support/FastStorage.h"
#include "support/TempFolder.h"

namespace ward {
namespace {

using hw::KeyCodes;

// The gamepad page beside the run's settings, with a pad plugged in.
struct Page {
    // Must be declared before `world`: members are built in this order and Options reads the
    // folder's path. They are destroyed in reverse, so the folder outlives the world that uses it.
    hw::test::TempFolder data;
    hw::World world{Options()};
    Settings* settings = nullptr;
    Gamepad* pad = nullptr;
    hw::TextLabel* prompt = nullptr;

    hw::WorldOptions Options() {
        hw::WorldOptions o;
        o.seed = 1;
        o.dataDir = data.path().string();
        return o;
    }
    Page() {
        const hw::SaveStorageOptions fast = hw::test::FastOptions();
        // The cheap key derivation is set before Settings is added, so that storage work from then
        // on does not slow the tests.
        world.Module<hw::SaveStore>().SetKeyDerivationCost(fast.kdfOps, fast.kdfMemoryBytes);
        hw::GameObject& s = world.CreateGameObject("Settings");
        s.SetTag("Settings");
        settings = &s.AddComponent<Settings>();
        hw::GameObject& page = world.CreateGameObject("GamepadPage");
        hw::GameObject& description = world.CreateGameObject("Description");
        description.transform().SetParent(&page.transform());
        prompt = &description.AddComponent<hw::TextLabel>();
        // Added last: the page is handed neither the settings nor the label, so the tagged object
        // and the child with the text have to exist for it to find.
        pad = &page.AddComponent<Gamepad>();
        feed().ConnectGamepad(0, "Pad");
        world.Step();
    }
    hw::InputFeed& feed() { return world.Module<hw::InputSystem>().feed(); }
    // Held for a few frames, then let go and left a few frames.
    void Button(int button) {
        // The frames after the release matter as much as those before, because a button is taken
        // when it is let go.
        feed().GamepadButton(0, button, true);
        world.Steps(3);
        feed().GamepadButton(0, button, false);
        world.Steps(3);
    }
    void Stick(int axis, float value) {
        feed().GamepadAxis(0, axis, value);
        world.Steps(3);
        feed().GamepadAxis(0, axis, 0);
        world.Steps(3);
    }
};

constexpr int kHorizontal = 0, kVertical = 1;

TEST(GamepadTeachIn, TheStickPathTakesTwoAxesWithTheirInversionsAndSkipsDownAndRight) {
    struct Case {
        const char* name;
        int upAxis;
        float up;
        int leftAxis;
        float left;
        const char *yAxis, *xAxis;
        bool yInv, xInv;
    };
    // On the vertical axis +1 counts as not inverted, on the horizontal axis -1 does, whichever
    // direction is being taught. Up at horizontal -1 therefore gives yInv false, and up at
    // horizontal 1 gives true.
    const Case cases[] = {
        {"usual", kVertical, 1, kHorizontal, -1, "Vertical", "Horizontal", false, false},
        {"up is vertical minus", kVertical, -1, kHorizontal, 1, "Vertical", "Horizontal", true,
         true},
        {"turned a quarter", kHorizontal, -1, kVertical, 1, "Horizontal", "Vertical", false, false},
        {"turned the other way", kHorizontal, 1, kVertical, -1, "Horizontal", "Vertical", true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        p.pad->StartConfig();
        p.world.Step();
        EXPECT_EQ(p.prompt->text, "press up");
        p.Stick(c.upAxis, c.up);
        EXPECT_EQ(p.prompt->text, "press left");
        EXPECT_EQ(p.pad->yAxis, c.yAxis);
        EXPECT_EQ(p.pad->invertYAxis, c.yInv);
        p.Stick(c.leftAxis, c.left);
        // One axis covers both of its directions, so down and right need no prompt of their own.
        EXPECT_EQ(p.prompt->text, "press action button");
        EXPECT_EQ(p.pad->xAxis, c.xAxis);
        EXPECT_EQ(p.pad->invertXAxis, c.xInv);
        p.Button(0);
        EXPECT_EQ(p.prompt->text, "press run button");
        p.Button(5);
        EXPECT_EQ(p.prompt->text, "");
        EXPECT_EQ(p.settings->yAxis, c.yAxis);
        EXPECT_EQ(p.settings->xAxis, c.xAxis);
        EXPECT_EQ(p.settings->yAxisInv, c.yInv);
        EXPECT_EQ(p.settings->xAxisInv, c.xInv);
        EXPECT_EQ(p.settings->btnFire1, KeyCodes::JoystickButton(0));
        EXPECT_EQ(p.settings->btnFire2, KeyCodes::JoystickButton(5));
    }
}

TEST(GamepadTeachIn, TheButtonPathTakesEachButtonOnItsReleaseAndNotTheSameOneTwice) {
    Page p;
    p.pad->StartConfig();
    p.world.Step();
    // Entry i is the prompt shown after button i has been released, so the list starts with left,
    // and its last entry is the cleared prompt.
    const char* prompts[] = {"press left",          "press down",       "press right",
                             "press action button", "press run button", ""};
    const int buttons[] = {3, 2, 1, 4, 0, 5};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        p.feed().GamepadButton(0, buttons[i], true);
        p.world.Steps(3);
        // Steps count from 1 for up, so the stage waiting for button i is i + 1 and its release
        // moves on to i + 2.
        EXPECT_EQ(p.pad->step(), i + 1) << "held, not yet taken";
        p.feed().GamepadButton(0, buttons[i], false);
        p.world.Steps(3);
        EXPECT_EQ(p.prompt->text, prompts[i]);
        if (i < 5) {
            p.Button(buttons[i]);  // the same button again
            // Releasing button 3 leads to step 2, and pressing it again leaves the step at 2.
            // Without this a bouncing or repeated press would fill two directions with one button.
            EXPECT_EQ(p.pad->step(), i + 2);
        }
    }
    EXPECT_TRUE(p.settings->yAxis.empty());
    EXPECT_EQ(p.settings->btnUp, KeyCodes::JoystickButton(3));
    EXPECT_EQ(p.settings->btnLeft, KeyCodes::JoystickButton(2));
    EXPECT_EQ(p.settings->btnDown, KeyCodes::JoystickButton(1));
    EXPECT_EQ(p.settings->btnRight, KeyCodes::JoystickButton(4));
    EXPECT_EQ(p.settings->btnFire1, KeyCodes::JoystickButton(0));
    EXPECT_EQ(p.settings->btnFire2, KeyCodes::JoystickButton(5));
}

// The two buttons are released one at a time, higher one first, to show that the code falls back
// to the one still held and that `pressed`, not `actualbtn`, tells whether anything is down.
TEST(GamepadTeachIn, OfTwoHeldKeysTheHigherCodeIsSeen) {
    Page p;
    p.feed().GamepadButton(0, 1, true);
    p.feed().GamepadButton(0, 6, true);
    p.world.Step();
    EXPECT_EQ(p.pad->actualbtn, KeyCodes::JoystickButton(6));
    EXPECT_TRUE(p.pad->pressed);
    p.feed().GamepadButton(0, 6, false);
    p.world.Step();
    EXPECT_EQ(p.pad->actualbtn, KeyCodes::JoystickButton(1)) << "the one still held";
    EXPECT_TRUE(p.pad->pressed);
    p.feed().GamepadButton(0, 1, false);
    p.world.Step();
    EXPECT_EQ(p.pad->actualbtn, KeyCodes::JoystickButton(1)) << "kept once none is held";
    EXPECT_FALSE(p.pad->pressed);
}

TEST(GamepadTeachIn, StartingAgainBeginsAtUpAndForgetsTheAxes) {
    Page p;
    p.pad->StartConfig();
    p.world.Step();
    p.Stick(kVertical, 1);
    p.Stick(kHorizontal, -1);
    // Up and left came from the stick, so the page went from step 2 straight to 5, the action
    // button.
    ASSERT_EQ(p.pad->step(), 5);
    p.pad->StartConfig();
    p.world.Step();
    EXPECT_EQ(p.pad->step(), 1);
    EXPECT_EQ(p.prompt->text, "press up");
    EXPECT_TRUE(p.pad->xAxis.empty());
    EXPECT_TRUE(p.pad->yAxis.empty());
}

// At 60 frames per second the waits of 62 frames last just over a second, the time within which a
// change has to reach the log. The count of 1 after 70 frames shows that a pad that stays
// connected is not announced again.
TEST(GamepadWatch, SaysWhenTheLastPadGoesAndWhenOneComes) {
    Page p;
    p.world.Steps(70);
    EXPECT_EQ(p.world.log().Count("Connected"), 1u);
    p.feed().DisconnectGamepad(0);
    p.world.Steps(62);
    EXPECT_EQ(p.world.log().Count("Disconnected"), 1u);
    p.feed().ConnectGamepad(0, "Other");
    p.world.Steps(62);
    EXPECT_EQ(p.world.log().Count("Connected"), 2u);
}

}  // namespace
}  // namespace ward
