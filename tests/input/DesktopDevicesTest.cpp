/*
 * Checks the way from desktop devices to what the game reads. The mapping tests put keys straight
 * into the InputFeed, step the World and read the HeadsetInput that DesktopHeadsetMapping fills.
 * The SDL tests start one stage earlier: events pushed into SDL's queue are pumped into the feed,
 * and the step after that makes them visible through the static Input calls. In both, nothing can
 * be expected before the World has stepped, and an edge such as key down must be read in the frame
 * that follows the event.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/headset/DesktopHeadsetMapping.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Camera.h"
#include "platform/render/DesktopWindow.h"
#include "support/Probe.h"

namespace hw {
namespace {

// The headset controller from the desktop's keys, mouse and gamepad buttons.
struct HeadsetMappingTest : ::testing::Test {
    // The two references below point into this world's modules, so it must stay declared first.
    // The constructor body adds the mapping after HeadsetInput has been fetched.
    World world{test::TestOptions()};
    InputFeed& feed = world.Module<InputSystem>().feed();
    HeadsetInput& headset = world.Module<HeadsetInput>();
    HeadsetMappingTest() { world.Module<DesktopHeadsetMapping>(); }
};

// Each row gives one key and the controller parts it must hold. Every key is released and stepped
// before the next row, so no row sees state from an earlier one. A press of the touchpad also
// counts as a touch: Space rests at the centre, while Q and E press at the left and right edge.
TEST_F(HeadsetMappingTest, KeysMouseAndPadButtonsHoldTheControllersParts) {
    struct Case {
        KeyCode key;
        bool trigger, press, back, touched;
        Vector2 position;
    };
    const Case cases[] = {
        {KeyCode::Mouse0, true, false, false, false, {}},
        {KeyCode::Return, true, false, false, false, {}},
        {KeyCodes::JoystickButton(0), true, false, false, false, {}},
        {KeyCode::Escape, false, false, true, false, {}},
        {KeyCodes::JoystickButton(1), false, false, true, false, {}},
        {KeyCode::W, false, false, false, true, {0, 1}},
        {KeyCode::LeftArrow, false, false, false, true, {-1, 0}},
        {KeyCode::Space, false, true, false, true, {0, 0}},
        {KeyCode::Mouse1, false, true, false, true, {0, 0}},
        {KeyCode::Q, false, true, false, true, {-1, 0}},
        {KeyCode::E, false, true, false, true, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KeyCodes::Name(c.key));
        feed.Key(c.key, true);
        world.Step();
        EXPECT_EQ(headset.Get(HeadsetButton::PrimaryIndexTrigger), c.trigger);
        EXPECT_EQ(headset.Get(HeadsetButton::PrimaryTouchpad), c.press);
        EXPECT_EQ(headset.Get(HeadsetButton::Back), c.back);
        EXPECT_EQ(headset.touchpadTouched(), c.touched);
        // The position is compared only while touched, as the rows without a touch leave it at the
        // default.
        if (c.touched) {
            EXPECT_EQ(headset.touchpadPosition(), c.position);
        }
        // This is the first frame after the press, so the down edge must show together with the
        // held state.
        if (c.trigger) {
            EXPECT_TRUE(headset.GetDown(HeadsetButton::PrimaryIndexTrigger));
        }
        feed.Key(c.key, false);
        world.Step();
        EXPECT_FALSE(headset.Get(HeadsetButton::PrimaryIndexTrigger));
        EXPECT_FALSE(headset.Get(HeadsetButton::PrimaryTouchpad));
        EXPECT_FALSE(headset.touchpadTouched());
    }
}

// The mapping must act on device changes, not write its idle state each frame, or the scripted
// touch would be gone after the three steps. Pressing D is such a change and replaces (0.2, 0.7)
// with (1, 0).
TEST_F(HeadsetMappingTest, TheDesktopLeavesAScriptedStateAloneUntilADeviceChanges) {
    headset.SetTouch(true, {0.2f, 0.7f});  // as "headset touch 0.2 0.7" does
    world.Steps(3);
    EXPECT_TRUE(headset.touchpadTouched());
    EXPECT_EQ(headset.touchpadPosition(), Vector2(0.2f, 0.7f));
    feed.Key(KeyCode::D, true);
    world.Step();
    EXPECT_EQ(headset.touchpadPosition(), Vector2(1, 0));
}

TEST(ViewLook, ANewLookTurnsTheMainCameraWithinItsHeadAndLeavesItThereOtherwise) {
    World world{test::TestOptions()};
    GameObject& head = world.CreateGameObject("Head");
    head.transform().SetRotation(Quaternion::Euler(0, 30, 0));  // the body turned
    GameObject& eye = world.CreateGameObject("Eye", &head.transform());
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    world.Step();
    EXPECT_EQ(eye.transform().localRotation(), Quaternion::identity());  // no look yet

    // The look is pitch 10 and heading 20, set as the camera's local rotation. The head already
    // stands at heading 30, so the camera's world heading is 30 + 20 = 50.
    world.Module<InputSystem>().feed().Look(10, 20);
    world.Step();
    EXPECT_EQ(eye.transform().localRotation(), Quaternion::Euler(10, 20, 0));
    EXPECT_NEAR(eye.transform().eulerAngles().y, 50, 1e-3);

    // The game turns the view itself; the same look is not forced on it again.
    eye.transform().SetLocalRotation(Quaternion::Euler(0, -45, 0));
    // No new look arrives in these frames, so the rotation set by hand must survive them.
    world.Steps(2);
    EXPECT_EQ(eye.transform().localRotation(), Quaternion::Euler(0, -45, 0));
}

// SDL's events as the desktop window gets them, through the input back end into the
// frame's snapshot. The video system carries SDL's event queue, so a window is opened.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown is still called, which is why
        // it checks sdl_ before using it.
        if (std::string err = window_.Open({"test", 200, 100, false, false}); !err.empty())
            GTEST_SKIP() << "no SDL video on this machine: " << err;
        sdl_ = std::make_unique<SdlInput>();
        // Agrees with the 200 by 100 window opened above; the pixel positions expected in the
        // tests follow from these numbers.
        screen_ = {200, 100, 200, 100};
    }
    void TearDown() override {
        if (sdl_) SdlInput::DetachVirtualGamepads();
    }
    // Moves what is queued into the feed, then runs a frame.
    SdlInput::WindowEvents Frame() {
        auto ev = sdl_->Pump(feed_, screen_);
        world_.Step();
        return ev;
    }

    // Members are destroyed in reverse order, so the world goes first, then the SDL input, and the
    // window last. feed_ refers into world_ and has to follow it.
    DesktopWindow window_;
    std::unique_ptr<SdlInput> sdl_;
    SdlInput::Screen screen_;
    World world_{test::TestOptions()};
    InputFeed& feed_ = world_.Module<InputSystem>().feed();
};

TEST_F(SdlInputTest, KeysReachTheGameByTheirEngineCodes) {
    const std::pair<const char*, KeyCode> cases[] = {{"A", KeyCode::A},
                                                     {"7", KeyCode::Alpha7},
                                                     {"Space", KeyCode::Space},
                                                     {"Escape", KeyCode::Escape},
                                                     {"Left", KeyCode::LeftArrow},
                                                     {"F5", KeyCode::F5},
                                                     {"Keypad 3", KeyCode::Keypad3},
                                                     {"Left Shift", KeyCode::LeftShift}};
    for (auto [name, code] : cases) {
        SCOPED_TRACE(name);
        // Press and release go into separate frames, so that each edge is seen on its own.
        SdlInput::PushKey(name, true);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(code));
        SdlInput::PushKey(name, false);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(code));
    }
}

TEST_F(SdlInputTest, ATouchCountsOnceAndTheLeftButtonIsAFingerToo) {
    // A finger at the upper right quarter: SDL also sends its mouse copy, which is dropped.
    SdlInput::PushFinger(77, 0.75f, 0.25f, 0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(150, 75));  // pixels from the lower left
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The last argument is 0 for the finger going down and 2 for it lifting. The ended touch is
    // still listed for one frame and is gone in the next.
    SdlInput::PushFinger(77, 0.75f, 0.25f, 2);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Mouse events count y from the top, while Input counts from the bottom: 100 - 10 = 90. The
    // finger position above turns over the same way, with 0.75 * 200 = 150 and (1 - 0.25) * 100 =
    // 75.
    SdlInput::PushMouseButton(0, true, 20, 10);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 90));
    EXPECT_TRUE(Input::GetMouseButton(0));
    SdlInput::PushMouseButton(0, false, 20, 10);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, CapturedMouseTurnsTheViewFromWhereItLooked) {
    sdl_->SetCaptured(true, 10, 90);
    // The capture started at pitch 10 and heading 90, and relative motion is added to that: 100
    // pixels to the right raise the heading, 20 pixels up lower the pitch. The absolute position
    // given here, 0 and 0, does not reach the pointer.
    SdlInput::PushMouseMotion(0, 0, 100, -20);
    Frame();
    ASSERT_TRUE(Input::hasLook());
    EXPECT_NEAR(Input::lookHeading(), 90 + 100 * SdlInput::kLookDegreesPerPixel, 1e-3);
    EXPECT_NEAR(Input::lookPitch(), 10 - 20 * SdlInput::kLookDegreesPerPixel, 1e-3);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));  // the gaze: the centre
}

TEST_F(SdlInputTest, TheGyroscopeIsReportedOnlyWhereSdlFindsOne) {
    Frame();
    EXPECT_EQ(Input::gyroSupported(), sdl_->hasGyroscope());
    if (sdl_->hasGyroscope()) return;
    // Pumping must not overwrite this with "absent" merely because SDL has found no sensor.
    feed_.SetGyroscope(true);  // a script's "gyroscope present" stands
    Frame();
    EXPECT_TRUE(Input::gyroSupported());
}

TEST_F(SdlInputTest, GamepadsPlugInAndOutWithTheirNamesSticksAndButtons) {
    const int device = SdlInput::AttachVirtualGamepad("Test Pad");
    if (device < 0) GTEST_SKIP() << "SDL has no virtual joysticks here";
    Frame();
    Frame();
    ASSERT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Test Pad"});
    // SDL's stick axis is negative when pushed up, and the expected Vertical value is +1, so the
    // sign is turned on the way in.
    SdlInput::SetVirtualGamepadAxis(1 /* left stick y */, -32767);  // pushed up
    SdlInput::SetVirtualGamepadButton(1 /* B */, true);
    Frame();
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1, 1e-3);
    EXPECT_TRUE(Input::GetKeyDown(KeyCodes::JoystickButton(1)));
    // Unplugging while B and the stick are still held must release both: the button gives an up
    // edge and the axis falls back to 0.
    SdlInput::DetachVirtualGamepads();
    Frame();
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    EXPECT_TRUE(Input::GetKeyUp(KeyCodes::JoystickButton(1)));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

}  // namespace
}  // namespace hw
