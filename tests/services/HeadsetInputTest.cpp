/*
 * Runs short text scripts against a World and checks what the headset controller reports. A hook
 * at the start of the frame runs the commands that are due, and in the fixture tests a component
 * samples the controller in Update, so a command shows in the same frame. Those tests look up a
 * command's frame by its time, not by a fixed index. The remaining tests step the World
 * themselves, to see bad commands fail and to follow the active controller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ServicesTestSupport.h"
#include "app/Script.h"
#include "platform/headset/HeadsetInput.h"

namespace hw {
namespace {

using B = HeadsetButton;

// One frame's sample, with went-down, held and went-up flags for each button. ControllerReader
// fills it by position, so the field order must match the order of its calls.
struct Reading {
    double time;
    bool triggerDown, trigger, triggerUp;
    bool padDown, pad, padUp;
    bool backDown, back, backUp;
    bool touched;
    Vector2 position;
};

// Reads the controller in Update, as the locomotion does, asking for a refresh first.
class ControllerReader : public Behaviour {
public:
    // Not owned and not checked in Update: it must be set before the first step, and the vector
    // must last as long as the stepping does.
    std::vector<Reading>* out = nullptr;
    void Update() override {
        HeadsetInput& in = HeadsetInput::Current();
        in.Refresh();
        out->push_back({Time::unscaledTime(), in.GetDown(B::PrimaryIndexTrigger),
                        in.Get(B::PrimaryIndexTrigger), in.GetUp(B::PrimaryIndexTrigger),
                        in.GetDown(B::PrimaryTouchpad), in.Get(B::PrimaryTouchpad),
                        in.GetUp(B::PrimaryTouchpad), in.GetDown(B::Back), in.Get(B::Back),
                        in.GetUp(B::Back), in.touchpadTouched(), in.touchpadPosition()});
    }
};

// Runs a script the way the headless runner does and reads the controller every frame.
class HeadsetScript : public testing::Test {
protected:
    std::vector<Reading> Run(const std::string& text, int frames) {
        Script script;
        // ParseText returns its error as text, so an empty string means the script was accepted.
        EXPECT_EQ(Script::ParseText(text, "test.script", script), "");
        World world(test::Options(dir_.path()));
        // The hook holds the script by reference, so the script is declared before the World and
        // outlives it. Running commands here puts them ahead of the reader's Update.
        world.AddFrameBeginHook([&] { script.RunDue(world); });
        std::vector<Reading> readings;
        world.CreateGameObject("Reader").AddComponent<ControllerReader>().out = &readings;
        world.Steps(frames);
        EXPECT_FALSE(script.failed()) << script.failure();
        return readings;
    }
    // The frame a command "at T" belongs to: the first whose run time is at least T.
    static size_t FrameAt(const std::vector<Reading>& r, double t) {
        // The 1e-9 absorbs rounding in the frame times. At 60 frames a second, 0.1 s falls on a
        // frame boundary, and a time a hair below it would otherwise push the match one frame
        // later.
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].time + 1e-9 >= t) return i;
        // One past the end when no frame is late enough, so callers must run enough frames or
        // check before indexing.
        return r.size();
    }
    test::TempFolder dir_;
};

TEST_F(HeadsetScript, ButtonEdgesLandInTheCommandsFrame) {
    auto r =
        Run("at 0.1 headset trigger down\n"
            "at 0.2 headset trigger up\n"
            "at 0.3 headset touchpad down\n"
            "at 0.4 headset touchpad up\n"
            "at 0.5 headset back down\n"
            "at 0.5 headset back up   # pressed and let go within one frame\n",
            40);
    // Pointers to members let one loop check the same three flags for each button.
    struct Case {
        const char* name;
        double downAt, upAt;
        bool Reading::*down;
        bool Reading::*held;
        bool Reading::*up;
    };
    const Case cases[] = {
        {"trigger", 0.1, 0.2, &Reading::triggerDown, &Reading::trigger, &Reading::triggerUp},
        {"touchpad", 0.3, 0.4, &Reading::padDown, &Reading::pad, &Reading::padUp},
        {"back", 0.5, 0.5, &Reading::backDown, &Reading::back, &Reading::backUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t down = FrameAt(r, c.downAt), up = FrameAt(r, c.upAt);
        // No case has its release before its press, so checking `up` covers `down` as well.
        ASSERT_LT(up, r.size());
        for (size_t i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r[i].*c.down, i == down);
            EXPECT_EQ(r[i].*c.up, i == up);
            // Held covers the press frame up to, but not including, the release frame. For back
            // both are the same frame, so the range is empty: down and up are true there while
            // held stays false.
            EXPECT_EQ(r[i].*c.held, i >= down && i < up);
        }
    }
}

TEST_F(HeadsetScript, TouchPositionAndRelease) {
    auto r =
        Run("at 0.1 headset touch 0.2 0.7\n"
            "at 0.2 headset touch -3 2      # beyond the pad's edge\n"
            "at 0.3 headset touchpad down\n"
            "at 0.4 headset release\n",
            30);
    const size_t touch = FrameAt(r, 0.1), edge = FrameAt(r, 0.2), press = FrameAt(r, 0.3),
                 release = FrameAt(r, 0.4);
    // Needs a frame before the command; at 0.1 s there are several.
    EXPECT_FALSE(r[touch - 1].touched);
    EXPECT_TRUE(r[touch].touched);
    EXPECT_FLOAT_EQ(r[touch].position.x, 0.2f);
    EXPECT_FLOAT_EQ(r[touch].position.y, 0.7f);
    EXPECT_FALSE(r[touch].pad) << "a touch is not a press";
    // Each axis is limited to -1..1 on its own, so -3 and 2 become -1 and 1.
    EXPECT_FLOAT_EQ(r[edge].position.x, -1.0f);
    EXPECT_FLOAT_EQ(r[edge].position.y, 1.0f);
    EXPECT_TRUE(r[press].padDown && r[press].touched);
    // The single release command ends both the press and the touch, and x goes back to the centre.
    EXPECT_TRUE(r[release].padUp);
    EXPECT_FALSE(r[release].touched || r[release].pad);
    EXPECT_FLOAT_EQ(r[release].position.x, 0.0f);
}

TEST_F(HeadsetScript, PressWithoutTouchCountsAsTouched) {
    auto r = Run("at 0.1 headset touchpad down\n", 10);
    const size_t press = FrameAt(r, 0.1);
    EXPECT_TRUE(r[press].touched);
    // The press is never let go in this script, so the touch lasts to the final frame.
    EXPECT_TRUE(r.back().touched);
}

// On the desktop the keys, mouse and gamepad stand in for the controller.
TEST_F(HeadsetScript, DesktopInputDrivesTheController) {
    auto r =
        Run("at 0.1 key Mouse0 down\n"
            "at 0.2 key Mouse0 up\n"
            "at 0.3 axis Horizontal -1\n"
            "at 0.4 key Space down\n"
            "at 0.5 key Space up\n"
            "at 0.5 axis Horizontal 0\n"
            "at 0.6 key Escape down\n"
            "at 0.6 headset back down   # both hold it: one went-down\n"
            "at 0.7 key Escape up\n"
            "at 0.8 headset back up\n"
            "at 0.9 key JoystickButton8 down\n",
            60);
    // The expectations below tie Mouse0 to the trigger, the Horizontal axis to the pad's x, Space
    // and JoystickButton8 to the pad press, and Escape to back.
    const size_t click = FrameAt(r, 0.1), unclick = FrameAt(r, 0.2), left = FrameAt(r, 0.3),
                 press = FrameAt(r, 0.4), lift = FrameAt(r, 0.5), back = FrameAt(r, 0.6),
                 keyUp = FrameAt(r, 0.7), backUp = FrameAt(r, 0.8), stick = FrameAt(r, 0.9);
    EXPECT_TRUE(r[click].triggerDown && r[click].trigger);
    EXPECT_TRUE(r[unclick].triggerUp && !r[unclick].trigger);
    EXPECT_FALSE(r[left - 1].touched);
    // Moving the axis away from zero counts as a touch without a press.
    EXPECT_TRUE(r[left].touched);
    EXPECT_FLOAT_EQ(r[left].position.x, -1.0f) << "a click here turns left";
    EXPECT_TRUE(r[press].padDown && r[press].touched);
    EXPECT_FLOAT_EQ(r[press].position.x, -1.0f);
    EXPECT_TRUE(r[lift].padUp);
    // Space and the axis are both let go at 0.5, so nothing is left to keep the pad touched.
    EXPECT_FALSE(r[lift].touched);
    int backDowns = 0;
    // Each bool adds 0 or 1. Counting over the whole run also catches a false second press at 0.7,
    // when the key lets go and the script still holds the button.
    for (const Reading& x : r) backDowns += x.backDown;
    EXPECT_EQ(backDowns, 1);
    EXPECT_TRUE(r[back].backDown);
    EXPECT_TRUE(r[keyUp].back && !r[keyUp].backUp) << "the script still holds it";
    EXPECT_TRUE(r[backUp].backUp);
    EXPECT_TRUE(r[stick].padDown);
    // With the axis back at 0, a press lands in the middle of the pad.
    EXPECT_FLOAT_EQ(r[stick].position.x, 0.0f);
}

TEST(HeadsetCommands, BadArgumentsFailTheScript) {
    const char* lines[] = {
        "at 0 headset touch 0.5",
        "at 0 headset touch a b",
        "at 0 headset touch 0.1 0.2 0.3",
        "at 0 headset trigger sideways",
        "at 0 headset back",
        "at 0 headset wave",
        "at 0 headset",
        "at 0 headset controller third",
        "at 0 headset release now",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        test::TempFolder dir;
        Script script;
        // Bad arguments get through parsing; they are judged when the command runs.
        ASSERT_EQ(Script::ParseText(line, "bad.script", script), "");
        World world(test::Options(dir.path()));
        world.AddFrameBeginHook([&] { script.RunDue(world); });
        // Every line is due at 0, so one frame is enough to reach it.
        world.Step();
        EXPECT_TRUE(script.failed());
    }
}

TEST(HeadsetControllers, ReadingsFollowTheActiveController) {
    test::TempFolder dir;
    Script script;
    ASSERT_EQ(Script::ParseText("at 0 headset trigger down\n"
                                "at 0.1 headset controller none\n"
                                "at 0.2 headset controller left\n"
                                "at 0.3 headset controller both\n",
                                "c.script", script),
              "");
    World world(test::Options(dir.path()));
    world.AddFrameBeginHook([&] { script.RunDue(world); });
    HeadsetInput& in = world.Module<HeadsetInput>();
    struct Step {
        double until;
        HeadsetController active;
        bool left, right, trigger;
    };
    // The times lie midway between commands, so a frame either way changes nothing. The trigger is
    // pressed once at 0: it reads as up while no controller is connected and as held again once
    // one returns. With both connected, the right one is active.
    const Step steps[] = {
        {0.05, HeadsetController::RTrackedRemote, false, true, true},
        {0.15, HeadsetController::None, false, false, false},
        {0.25, HeadsetController::LTrackedRemote, true, false, true},
        {0.35, HeadsetController::RTrackedRemote, true, true, true},
    };
    // The World carries on from one step to the next, so `until` must rise through the table.
    for (const Step& s : steps) {
        while (world.time().unscaledTime() < s.until) world.Step();
        SCOPED_TRACE(s.until);
        EXPECT_EQ(in.activeController(), s.active);
        EXPECT_EQ(in.IsConnected(HeadsetController::LTrackedRemote), s.left);
        EXPECT_EQ(in.IsConnected(HeadsetController::RTrackedRemote), s.right);
        EXPECT_EQ(in.Get(B::PrimaryIndexTrigger), s.trigger);
    }
}

}  // namespace
}  // namespace hw
