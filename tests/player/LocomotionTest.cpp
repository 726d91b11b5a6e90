/*
 * Tests how the player walks, runs, turns and stops under the touchscreen, keyboard, gamepad, gaze
 * and headset input modes. Simulated input goes in through the feed or the headset, a locomotion
 * component turns it into a move input and a speed cap on the character controller, and the
 * capsule's velocity shows the result. Tests therefore check the input and the cap separately from
 * the speed, since a full input with a cap of 0 goes nowhere. Input has to be set before the world
 * is stepped, because its effects are read after the frame. The last tests cover companions such
 * as the on-screen buttons, mode-dependent objects, the tilt camera and the key logger.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "interaction/Interactions.h"
#include "platform/core/Transform.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/headset/ScreenFader.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/render/CanvasSystem.h"
#include "player/AccelerometerVRCam.h"
#include "player/ControllerMovement.h"
#include "player/DebugInputKey.h"
#include "player/DependOnInputMode.h"
#include "player/OculusMovement.h"
#include "player/RBCharacterController.h"
#include "player/TouchControls.h"
#include "player/TouchMovement.h"
#include "player/VRMovement.h"
#include "support/PlayerRig.h"

namespace ward {
namespace {

using test::Configure;

using test::kCamera;
using test::kHead;
constexpr const char* kTouchControls = "Player/Interface/TouchControls";

// Drops the vertical part, so that falling or settling on the floor does not count as walking in
// the speed checks.
hw::Vector3 Flat(hw::Vector3 v) {
    return {v.x, 0, v.z};
}

// The whole rig on the floor, in one input mode, its controls set up by the level manager.
struct Level : test::SceneWorld {
    // `mode` is a callable that edits the Settings. `extraObjects` is pasted into the level's
    // object list, so it has to bring its own leading comma.
    explicit Level(const Configure& mode, const std::string& extraObjects = "") {
        Load(test::RigLevel(extraObjects), mode);
        world.Step();
    }
    hw::InputFeed& feed() { return world.Module<hw::InputSystem>().feed(); }
    hw::HeadsetInput& headset() { return world.Module<hw::HeadsetInput>(); }
    RBCharacterController& rbcc() { return Get<RBCharacterController>("Player"); }
    hw::Transform& root() { return Object("Player").transform(); }
    hw::Vector3 velocity() { return Flat(Get<hw::CharacterCapsule>("Player").velocity()); }
    float headYaw() { return Object(kHead).transform().localEulerAngles().y; }
    // Gives the point to touch from the control's own rectangle, so the tests do not depend on
    // where the layout puts it.
    hw::Vector2 CentreOf(const std::string& path) {
        return hw::CanvasSystem::RectOf(Object(path)).center();
    }
};

// --- touchscreen

TEST(TouchMovement, TheOnScreenStickWalksAndReleasingStopsOnTheNextFrame) {
    Level l(test::kTouch);
    const hw::Vector2 stick = l.CentreOf(std::string(kTouchControls) + "/LeftStick");
    l.feed().TouchDown(1, stick);
    // The finger must be seen landing on the stick before it moves, so the press and the drag go
    // in separate frames.
    l.world.Step();
    l.feed().TouchMove(1, stick + hw::Vector2{0, 500});  // pushed fully up
    l.Run(0.5);
    // Pushing up the screen walks forward along z at the walking cap of 2.9, with no drift
    // sideways.
    EXPECT_NEAR(l.velocity().z, 2.9f, 0.05f);
    EXPECT_NEAR(l.velocity().x, 0, 0.05f);

    // A second finger holds the run button while the first keeps the stick.
    l.feed().TouchDown(2, l.CentreOf(std::string(kTouchControls) + "/Fire2"));
    l.Run(0.5);
    EXPECT_NEAR(l.velocity().z, 3.6f, 0.05f);
    l.feed().TouchUp(2);
    l.Run(0.2);
    EXPECT_NEAR(l.velocity().z, 2.9f, 0.05f);

    l.feed().TouchUp(1);
    l.world.Step();  // the stick lets go in this frame and sends nothing more
    l.world.Step();
    // With no deflection sent, the move input falls back to zero and the player halts. There is no
    // slide to wait for.
    EXPECT_NEAR(l.velocity().magnitude(), 0, 1e-3f);
    EXPECT_EQ(l.Get<TouchMovement>("Player").axis, hw::Vector2{});
}

TEST(TouchMovement, ADeflectionLastsOneFrame) {
    Level l(test::kTouch);
    TouchMovement& touch = l.Get<TouchMovement>("Player");
    touch.GrabSpeed({0.5f, 0.5f});
    l.world.Step();
    // The stick's x and y go into the x and y of the input, so y means forward here although the
    // player then moves along world z.
    EXPECT_EQ(l.rbcc()._MoveInput, (hw::Vector3{0.5f, 0.5f, 0}));
    // Nothing was sent for this frame, so the earlier deflection must not linger. A stick held
    // still has to keep sending its value.
    l.world.Step();
    EXPECT_EQ(l.rbcc()._MoveInput, hw::Vector3::zero());
}

// --- keyboard and gamepad

struct PadCase {
    const char* name;
    Configure mode;
    // Keys pressed together for the single frame that is checked.
    std::vector<hw::KeyCode> held;
    float axisX, axisY;  // held named axes
    bool useAxis;
    hw::Vector3 input;  // what reaches the movement controller
    float cap;
};

class ControllerInput : public ::testing::TestWithParam<PadCase> {};

TEST_P(ControllerInput, AxesOrButtonsAndTheRunButton) {
    const PadCase& c = GetParam();
    Level l(c.mode);
    ControllerMovement& pad = l.Get<ControllerMovement>("Player");
    ASSERT_TRUE(pad.enabled());
    if (!c.useAxis) {
        // The button mapping is set on the component directly, after the level has already applied
        // its settings during the first frame.
        pad.useAxis = false;
        pad.btnUp = hw::KeyCode::UpArrow;
        pad.btnDown = hw::KeyCode::DownArrow;
        pad.btnLeft = hw::KeyCode::LeftArrow;
        pad.btnRight = hw::KeyCode::RightArrow;
    }
    for (hw::KeyCode k : c.held) l.feed().Key(k, true);
    // Both axes are always fed, even as 0, so the button rows show that movement comes from the
    // keys alone.
    l.feed().HoldAxis("Horizontal", c.axisX);
    l.feed().HoldAxis("Vertical", c.axisY);
    l.world.Step();
    EXPECT_EQ(l.rbcc()._MoveInput, c.input);
    // The cap tells walking from running: 2.9 normally and 3.6 with the run key held. The input
    // itself stays the same.
    EXPECT_FLOAT_EQ(l.rbcc()._actMaxSpeed, c.cap);
    EXPECT_EQ(pad.horizontalAxis, 0);  // cleared at the end of every frame
    EXPECT_EQ(pad.verticalAxis, 0);
}

// Diagonals are not shortened at this stage: up and left together give (-1, 1). Opposite buttons
// add up to 0, so holding up, down and right leaves only (1, 0).
INSTANTIATE_TEST_SUITE_P(
    Mappings, ControllerInput,
    ::testing::Values(
        PadCase{"DeveloperAxes", test::kDeveloper, {}, 0.5f, -1, true, {0.5f, -1, 0}, 2.9f},
        PadCase{"DeveloperRunKey",
                test::kDeveloper,
                {hw::KeyCode::LeftShift},
                0,
                1,
                true,
                {0, 1, 0},
                3.6f},
        PadCase{"ButtonsUpAndLeft",
                test::kDeveloper,
                {hw::KeyCode::UpArrow, hw::KeyCode::LeftArrow},
                0,
                0,
                false,
                {-1, 1, 0},
                2.9f},
        PadCase{"OpposedButtonsCancel",
                test::kDeveloper,
                {hw::KeyCode::UpArrow, hw::KeyCode::DownArrow, hw::KeyCode::RightArrow},
                0,
                0,
                false,
                {1, 0, 0},
                2.9f}),
    test::CaseName());

TEST(ControllerMovement, TheGamepadModeTakesTheSettingsMappingAndDampsSideways) {
    // Here the mapping comes from the settings, unlike the rows above that write it to the
    // component. The button numbers must match those pressed on the pad below.
    const Configure buttons = [](Settings& s) {
        test::kVRGamepad(s);
        s.btnUp = hw::KeyCodes::JoystickButton(3);
        s.btnLeft = hw::KeyCodes::JoystickButton(2);
        s.btnFire2 = hw::KeyCodes::JoystickButton(5);
    };
    Level l(buttons);
    l.feed().ConnectGamepad("Pad");
    l.feed().GamepadButton(0, 3, true);
    l.feed().GamepadButton(0, 2, true);
    l.Run(0.5);
    // The input still holds the full -1 sideways, so the damping is applied later, when it becomes
    // a velocity.
    EXPECT_EQ(l.rbcc()._MoveInput, (hw::Vector3{-1, 1, 0}));
    // (−1, 1) × 5 capped to 2.9 m/s, then half of the sideways part.
    const float each = 2.9f / std::sqrt(2.0f);
    // `each` is about 2.051, so the sideways speed is about -1.025 while the forward speed keeps
    // the full 2.051.
    EXPECT_NEAR(l.velocity().x, -each * 0.5f, 0.03f);
    EXPECT_NEAR(l.velocity().z, each, 0.03f);

    const Configure axes = [](Settings& s) {
        test::kVRGamepad(s);
        s.xAxis = "Horizontal";
        s.yAxis = "Vertical";
        s.yAxisInv = true;
    };
    // A second, separate world is loaded, so no held button of the first pad can affect the axis
    // check.
    Level a(axes);
    a.feed().ConnectGamepad("Pad");
    a.feed().GamepadAxis(0, 1, 1.0f);  // stick up, inverted by the mapping
    a.world.Step();
    EXPECT_TRUE(a.Get<ControllerMovement>("Player").useAxis);
    // The axis value of 1 arrives as -1 because yAxisInv is set.
    EXPECT_EQ(a.rbcc()._MoveInput, (hw::Vector3{0, -1, 0}));
}

// --- every locomotion passes nothing while not grounded or switched off

struct StillCase {
    const char* name;
    Configure mode;
    bool airborne;  // else the locomotion's own `active` is cleared
};

class LocomotionHeld : public ::testing::TestWithParam<StillCase> {};

TEST_P(LocomotionHeld, PassesZeroInput) {
    const StillCase& c = GetParam();
    Level l(c.mode);
    if (c.airborne)
        l.rbcc().Ground = 0;  // nothing counts as ground
    else {
        // The player carries both components, but only the one for the current mode is enabled, so
        // only that one is switched off.
        if (auto* m = l.Object("Player").GetComponent<TouchMovement>(); m->enabled())
            m->active = false;
        if (auto* m = l.Object("Player").GetComponent<ControllerMovement>(); m->enabled())
            m->active = false;
    }
    // The axis drives the keyboard mode and the stick call in the loop drives the touch mode, so
    // one test body serves every row.
    l.feed().HoldAxis("Vertical", 1);
    for (int frame = 0; frame < 12; ++frame) {
        // A deflection lasts for a single frame, so it has to be sent again each time round.
        // Otherwise the later frames would be zero for the wrong reason.
        l.Get<TouchMovement>("Player").GrabSpeed({0, 1});  // the stick held forward
        l.world.Step();
        EXPECT_EQ(l.rbcc()._MoveInput, hw::Vector3::zero()) << "frame " << frame;
    }
    EXPECT_NEAR(l.velocity().magnitude(), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, LocomotionHeld,
                         ::testing::Values(StillCase{"TouchAirborne", test::kTouch, true},
                                           StillCase{"TouchInactive", test::kTouch, false},
                                           StillCase{"DeveloperAirborne", test::kDeveloper, true},
                                           StillCase{"DeveloperInactive", test::kDeveloper, false},
                                           StillCase{"GamepadAirborne", test::kVRGamepad, true}),
                         test::CaseName());

// --- gaze

TEST(VRMovement, GazeBandsFromRest) {
    Level l(test::kVR);
    VRMovement& vr = l.Get<VRMovement>("Player");
    ASSERT_TRUE(vr.enabled());
    EXPECT_FALSE(vr.UseTouchButton);
    // Look takes pitch and then yaw, and a positive pitch looks down. 20 degrees lies in the
    // walking band.
    l.feed().Look(20, 0);
    l.Run(1.0);
    EXPECT_TRUE(vr.moveForward);
    EXPECT_FLOAT_EQ(l.rbcc()._actMaxSpeed, 0);  // the walking band alone sets no cap
    // The walk has started but the cap is still 0, so the player stays where he is until a run has
    // raised it.
    EXPECT_NEAR(l.velocity().magnitude(), 0, 1e-3f);

    l.feed().Look(40, 90);
    l.Run(0.4);
    // The message appears once although the band was held for many frames, so it marks entering
    // the band.
    EXPECT_EQ(l.world.log().Count("RunMode"), 1u);
    EXPECT_GT(l.rbcc()._actMaxSpeed, 1.0f);
    EXPECT_LT(l.rbcc()._actMaxSpeed, 2.5f);  // halfway through the 0.8 s fade
    l.Run(0.6);
    EXPECT_NEAR(l.rbcc()._actMaxSpeed, 3.6f, 0.1f);
    // A yaw of 90 turns forward into +x, so the speed shows up in x and not in z.
    EXPECT_NEAR(l.velocity().x, l.rbcc()._actMaxSpeed, 0.1f);  // forward along the gaze

    l.feed().Look(20, 90);
    // Coming down from a run, the same 20 degrees that gave no speed from rest now settles at the
    // walking cap.
    l.Run(1.0);
    EXPECT_EQ(l.world.log().Count("WalkMode"), 1u);
    EXPECT_NEAR(l.rbcc()._actMaxSpeed, 2.9f, 0.05f);
    EXPECT_TRUE(vr.moveForward);

    l.feed().Look(10, 90);
    l.Run(0.2);
    EXPECT_FALSE(vr.moveForward);
    // Looking up to 10 degrees leaves the walking band. The stop sets the cap straight to 0, so
    // the next start is again one from rest.
    EXPECT_FLOAT_EQ(l.rbcc()._actMaxSpeed, 0);
    EXPECT_NEAR(l.velocity().magnitude(), 0, 1e-3f);

    // Looking down to 70° or beyond stops as well.
    l.feed().Look(40, 90);
    l.Run(0.5);
    l.feed().Look(75, 90);
    l.Run(0.1);
    EXPECT_FALSE(vr.moveForward);
    // The stop in between makes this a new entry into the running band, which adds a second
    // message.
    EXPECT_EQ(l.world.log().Count("RunMode"), 2u);
}

TEST(VRMovement, HaltsWhenMovementIsNotAllowedAndTheWalkButtonToggles) {
    Level l(test::kVRTouch);
    VRMovement& vr = l.Get<VRMovement>("Player");
    l.feed().Look(40, 0);
    l.Run(1.0);
    // The player must really be running here, or the halt checked below would prove nothing.
    ASSERT_GT(l.velocity().z, 3.0f);
    vr.AllowMovement(false);
    l.world.Steps(2);
    EXPECT_NEAR(l.velocity().magnitude(), 0, 1e-3f);
    EXPECT_TRUE(vr.moveForward);  // only the input is held back
    vr.AllowMovement(true);

    // This has to come before Action(). The view is still at 40 degrees, and while the gaze is in
    // charge it could start the walk again at once.
    vr.UseTouchButton = true;  // the gaze no longer starts or stops the walk
    vr.Action();
    EXPECT_FALSE(vr.moveForward);
    EXPECT_FLOAT_EQ(l.rbcc()._actMaxSpeed, 0);
    // These extra frames show that the gaze does not undo the button's stop.
    l.Run(0.2);
    EXPECT_FALSE(vr.moveForward);
    vr.Action();
    EXPECT_TRUE(vr.moveForward);
    EXPECT_FLOAT_EQ(l.rbcc()._actMaxSpeed, 0);  // the cap is left alone
}

// --- headset

TEST(OculusMovement, ARestingFingerWalksAfterAFadeAndLiftingStopsInTwoSteps) {
    Level l(test::kHeadset);
    OculusMovement& om = l.Get<OculusMovement>("Player");
    ASSERT_TRUE(om.enabled());
    l.headset().SetTouch(true, {0.1f, 0.3f});
    l.world.Step();
    EXPECT_TRUE(om._isMoving);
    // The finger rests off centre at (0.1, 0.3), yet the direction is exactly forward. Its
    // position on the pad does not steer or scale the walk.
    EXPECT_EQ(om.moveDirection, (hw::Vector3{0, 1, 0}));
    l.Run(0.2);
    // 0.2 s is about half of the fade, so the cap should be near half of 2.9, roughly 1.45.
    EXPECT_GT(l.rbcc()._actMaxSpeed, 1.0f);
    EXPECT_LT(l.rbcc()._actMaxSpeed, 2.0f);
    // The fade is over by now. Its last write leaves 2.9 × 23 / 24, about 2.779, and the 0.02
    // tolerance would reject a full 2.9.
    l.Run(0.4);
    // The fade's last write is for t = 23/24 (0.4 s at 60 frames a second), never 1.
    EXPECT_NEAR(l.velocity().z, 2.9f * 23 / 24, 0.02f);

    l.headset().SetTouch(false);
    l.world.Step();
    EXPECT_FALSE(om._isMoving);
    // About 0.12 s have passed since the finger lifted, which falls between the two delays: the
    // direction is gone but the cap still stands.
    l.Run(0.1);  // the direction is cleared after 0.03 s, the cap after 0.25 s
    EXPECT_EQ(om.moveDirection, hw::Vector3::zero());
    EXPECT_GT(l.rbcc()._actMaxSpeed, 2.0f);
    // This brings the total to about 0.37 s, past the second delay.
    l.Run(0.25);
    EXPECT_FLOAT_EQ(l.rbcc()._actMaxSpeed, 0);
}

struct ClickCase {
    const char* name;
    hw::Vector2 at;
    // 0 also marks the row whose click does not turn the head. The test derives `turns` from it.
    float yaw;  // the head's after the click
    bool running;
};

class OculusClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(OculusClick, TurnsBehindABlinkOrTogglesRunning) {
    const ClickCase& c = GetParam();
    Level l(test::kHeadset);
    OculusMovement& om = l.Get<OculusMovement>("Player");
    l.headset().SetTouch(true, {0, -0.1f});
    // The walk must be under way before the click, so that the click has something to stop.
    l.Run(0.3);
    ASSERT_TRUE(om._isMoving);

    l.headset().SetTouch(true, c.at);
    l.headset().SetButton(hw::HeadsetButton::PrimaryTouchpad, true);
    l.world.Step();
    EXPECT_FALSE(om._isMoving);  // any click stops a walk in progress
    EXPECT_EQ(om._isRunning, c.running);
    const bool turns = c.yaw != 0;
    EXPECT_EQ(om.wait, turns);
    if (turns) {
        EXPECT_FLOAT_EQ(l.Get<hw::ScreenFader>(kCamera).fadeTime, 0.05f);
        // The turn waits until the view has faded out, so right after the click the head still
        // faces its old way.
        EXPECT_NEAR(l.headYaw(), 0, 1e-3f);  // still behind closed eyes
        // A second click during the turn is ignored.
        l.headset().SetButton(hw::HeadsetButton::PrimaryTouchpad, false);
        // The release needs a frame of its own, or the second press would look like the first one
        // still being held.
        l.world.Step();
        l.headset().SetButton(hw::HeadsetButton::PrimaryTouchpad, true);
        l.world.Step();
    }
    // Had the second click counted, the left edge would end at -90 instead of -45, and the lower
    // middle would be back at 0.
    l.Run(0.2);
    EXPECT_FALSE(om.wait);
    EXPECT_NEAR(hw::Mathf::DeltaAngle(c.yaw, l.headYaw()), 0, 1e-3f);
    EXPECT_FALSE(om._isMoving);  // the pad is still pressed

    // Resting a finger again walks at the cap the toggle chose.
    l.headset().SetButton(hw::HeadsetButton::PrimaryTouchpad, false);
    l.headset().SetTouch(true, {0, 0.2f});
    // Releasing the button is what lets a resting finger start a walk again. The finger alone,
    // still on the pad during the press, did not.
    l.Run(0.8);
    EXPECT_NEAR(l.rbcc()._actMaxSpeed, c.running ? 3.6f : 2.9f, 0.1f);
}

// The points show how the pad is divided. An x of 0.6 counts as an edge even with y at 0.4, while
// an x of -0.5 still belongs to the middle, where the sign of y chooses between turning round and
// toggling the run.
INSTANTIATE_TEST_SUITE_P(Pad, OculusClick,
                         ::testing::Values(ClickCase{"LeftEdge", {-0.6f, 0}, -45, false},
                                           ClickCase{"RightEdge", {0.6f, 0.4f}, 45, false},
                                           ClickCase{"LowerMiddle", {0.2f, -0.5f}, 180, false},
                                           ClickCase{"UpperMiddle", {-0.5f, 0.5f}, 0, true}),
                         test::CaseName());

TEST(OculusMovement, NothingMovesWhileTheControllerIsInactive) {
    Level l(test::kHeadset);
    // The controller is switched off before the finger lands, so the walk must never begin. This
    // is not a test of stopping one.
    l.rbcc().active = false;
    l.headset().SetTouch(true, {0, 0.3f});
    l.Run(0.3);
    EXPECT_FALSE(l.Get<OculusMovement>("Player")._isMoving);
}

// --- companions

struct ControlsCase {
    const char* name;
    // Each row names the method to call, and the flags say which children should be active
    // afterwards.
    void (TouchControls::*mode)();
    bool stick, fire1, fire2;
};

class TouchControlsModes : public ::testing::TestWithParam<ControlsCase> {};

TEST_P(TouchControlsModes, ShowTheirButtons) {
    const ControlsCase& c = GetParam();
    Level l(test::kTouch);
    TouchControls& tc = l.Get<TouchControls>(kTouchControls);
    (tc.*c.mode)();
    auto shown = [&](const char* child) {
        // A child that is not found counts as not shown, so a null result is never dereferenced.
        hw::Transform* t = tc.transform().Find(child);
        return t && t->gameObject().activeSelf();
    };
    EXPECT_EQ(shown("LeftStick"), c.stick);
    EXPECT_EQ(shown("Fire1"), c.fire1);
    EXPECT_EQ(shown("Fire2"), c.fire2);
    EXPECT_TRUE(shown("Pause"));  // the second child is left alone
}

// Watching hides the stick and the run button and leaves Fire1 alone. Interact is the standard set
// with Fire1 added.
INSTANTIATE_TEST_SUITE_P(
    Modes, TouchControlsModes,
    ::testing::Values(ControlsCase{"Standard", &TouchControls::Mode_Standard, true, false, true},
                      ControlsCase{"Interact", &TouchControls::Mode_Interact, true, true, true},
                      ControlsCase{"Watching", &TouchControls::Mode_Watching, false, true, false}),
    test::CaseName());

// The text starts with a comma so that it can follow the rig's own objects. Its mode number 1
// matches the touchscreen row in the table below.
constexpr const char* kTouchOnly = R"(,
    { "name": "TouchOnly", "components": [ { "type": "DependOnInputMode", "_InputMode": 1 } ] })";

struct DependCase {
    const char* name;
    Configure mode;
    int inputMode;
};

class DependOnMode : public ::testing::TestWithParam<DependCase> {};

TEST_P(DependOnMode, KeepsItsObjectOnlyInItsMode) {
    const DependCase& c = GetParam();
    Level l(c.mode, kTouchOnly);
    l.world.Step();
    // The number is checked first, so a wrong mode is reported as such and not as a fault of the
    // dependent object.
    ASSERT_EQ(l.Get<Interactions>(std::string(kCamera) + "/Interaction").InputMode, c.inputMode);
    // The argument `true` includes inactive objects. Without it the search would miss the object
    // in all modes but touch, where it has been switched off.
    auto* depend = l.world.FindObjectOfType<DependOnInputMode>(true);
    ASSERT_NE(depend, nullptr);
    EXPECT_EQ(depend->gameObject().activeSelf(), c.inputMode == 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, DependOnMode,
                         ::testing::Values(DependCase{"Developer", test::kDeveloper, 0},
                                           DependCase{"Touch", test::kTouch, 1},
                                           DependCase{"VR", test::kVR, 2},
                                           DependCase{"VRTouch", test::kVRTouch, 3},
                                           DependCase{"VRGamepad", test::kVRGamepad, 4},
                                           DependCase{"Headset", test::kHeadset, 5}),
                         test::CaseName());

TEST(DependOnInputMode, WithoutAPlayerItsObjectGoes) {
    test::SceneWorld w;
    // `kTouchOnly + 1` skips the leading comma, because here the object comes first in its list.
    // The brackets are needed so that the pointer moves before the text is appended.
    w.Load(std::string(R"({ "scene": "NoPlayer", "objects": [ )") + (kTouchOnly + 1) + "] }");
    w.world.Step();
    auto* depend = w.world.FindObjectOfType<DependOnInputMode>(true);
    ASSERT_NE(depend, nullptr);
    EXPECT_FALSE(depend->gameObject().activeSelf());
}

TEST(AccelerometerVRCam, RollsByTheSmoothedSidewaysTiltClampedToADegree) {
    test::SceneWorld w;
    w.Load(R"({ "scene": "Tilt", "objects": [
        { "name": "View", "components": [ { "type": "AccelerometerVRCam" } ] } ] })");
    hw::InputFeed& feed = w.world.Module<hw::InputSystem>().feed();
    // Set before the first frame, so that 0.02 becomes the rest value. Later tilts are measured
    // from it.
    feed.SetAcceleration({0.02f, 0, -1});  // the device's tilt at the start is the rest
    w.world.Step();
    AccelerometerVRCam& cam = w.Get<AccelerometerVRCam>("View");
    w.world.Steps(30);
    // Thirty frames at the rest tilt must give no roll, although the sideways reading is not 0.
    EXPECT_NEAR(cam.newRotation, 0, 1e-5f);

    feed.SetAcceleration({0.12f, 0, -1});  // 0.1 g more: 0.6° a frame once settled
    w.world.Step();
    // The settled value would be 6 × 0.1 = 0.6. One frame covers (1/60) / 0.4 = 1/24 of that,
    // which gives 0.025.
    EXPECT_NEAR(cam.newRotation, 6 * 0.1f * (1.0f / 60 / 0.4f), 1e-4f);
    w.Run(3.0);
    EXPECT_NEAR(cam.newRotation, 0.6f, 1e-3f);
    const float before = w.Object("View").transform().localEulerAngles().z;
    // A single frame changes the roll by the whole newRotation, with the opposite sign. It is a
    // turn per frame, not an angle to hold.
    w.world.Step();
    EXPECT_NEAR(hw::Mathf::DeltaAngle(before, w.Object("View").transform().localEulerAngles().z),
                -0.6f, 1e-3f);

    // 0.5 above rest would give 6 × 0.5 = 3 degrees a frame, so the limit of 1 takes over.
    feed.SetAcceleration({0.52f, 0, -1});
    w.Run(3.0);
    EXPECT_FLOAT_EQ(cam.newRotation, 1.0f);
}

TEST(DebugInputKey, LogsWhatIsTypedWhileAKeyIsHeld) {
    test::SceneWorld w;
    w.Load(R"({ "scene": "Keys", "objects": [
        { "name": "Debug", "components": [ { "type": "DebugInputKey" } ] } ] })");
    hw::InputFeed& feed = w.world.Module<hw::InputSystem>().feed();
    w.world.Step();
    feed.Text("q");  // typed, but no key held
    w.world.Step();
    // The log must not hold the letter at all, so any other message containing a "q" would fail
    // this check as well.
    EXPECT_FALSE(w.world.log().Contains("q"));
    feed.Key(hw::KeyCode::W, true);
    // The key and the text must both be fed before the same step, since the logger needs a held
    // key in the frame the text arrives.
    feed.Text("w");
    w.world.Step();
    EXPECT_TRUE(w.world.log().Contains("w"));
}

}  // namespace
}  // namespace ward
