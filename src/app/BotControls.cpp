#include "app/BotControls.h"

#include <algorithm>

#include "interaction/Interactions.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/input/InputSystem.h"
#include "platform/render/CanvasSystem.h"
#include "player/ControllerMovement.h"
#include "player/TouchControls.h"

namespace hw {

namespace {
enum Mode { kDeveloper = 0, kTouch = 1, kGaze = 2, kScreenTap = 3, kGamepad = 4, kHeadset = 5 };
constexpr int kStickFinger = 1, kHandFinger = 2, kTapFinger = 3;

bool IsGaze(int mode) {
    return mode == kGaze || mode == kScreenTap;
}

InputFeed& Feed(World& world) {
    return world.Module<InputSystem>().feed();
}

std::optional<Rect> RectOfPart(World& world, Ref<GameObject> ward::TouchControls::*part) {
    auto* controls = world.FindObjectOfType<ward::TouchControls>();
    if (!controls || !(controls->*part)) return std::nullopt;
    return CanvasSystem::RectOf(*(controls->*part));
}

int GamepadButtonOf(KeyCode code) {
    const int n = static_cast<int>(code) - static_cast<int>(KeyCode::JoystickButton0);
    return n >= 0 && n < kGamepadButtons ? n : -1;
}
}  // namespace

Vector2 BotControls::ScreenCentre() {
    return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}

void BotControls::SetMode(int inputMode) {
    Release();
    mode_ = inputMode;
}

void BotControls::Drive(const BotIntent& intent) {
    Feed(world_).Look(IsGaze(mode_) ? GazePitch(intent) : intent.pitch, intent.heading);
    if (intent.pointer) Feed(world_).PointerMove(*intent.pointer);
    Walk(intent.walk);
    // A press lasts one frame, so the next use is a new press.
    Use(intent.use && !using_);
    Tap(tapping_ ? std::nullopt : intent.tap);
    PressKey(keyHeld_ ? 0 : intent.key);
}

void BotControls::PressKey(int code) {
    if (keyHeld_) Button(keyHeld_, false);
    keyHeld_ = code;
    if (keyHeld_) Button(keyHeld_, true);
}

void BotControls::Release() {
    Walk(false);
    Use(false);
    Tap(std::nullopt);
    PressKey(0);
    gazeKicked_ = false;
}

// Gaze walking starts from rest only through the running band; then the walking band keeps
// it going at the walking pace, and looking up near level stops it (for one frame, before
// the view goes where the bot wants it, which may be down in the bands again).
float BotControls::GazePitch(const BotIntent& intent) {
    if (!intent.walk) {
        if (!gazeKicked_) return intent.pitch;
        gazeKicked_ = false;
        return 0;
    }
    if (!gazeKicked_) {
        gazeKicked_ = true;
        return kGazeKickPitch;
    }
    return intent.lookDown ? kGazeFloorPitch : kGazeWalkPitch;
}

void BotControls::Walk(bool on) {
    if (on == walking_) return;
    walking_ = on;
    if (!on) {
        // Lets go of exactly what the walk pressed, whatever the scene holds now.
        if (walkButton_ != 0) Button(walkButton_, false);
        if (walkPadAxis_ >= 0) Feed(world_).GamepadAxis(pad_, walkPadAxis_, 0.0f);
        if (mode_ == kTouch) Feed(world_).TouchUp(kStickFinger);
        if (mode_ == kHeadset) world_.Module<HeadsetInput>().SetTouch(false);
        walkButton_ = 0;
        walkPadAxis_ = -1;
        return;
    }
    switch (mode_) {
        case kDeveloper:
        case kGamepad:
            PressForward();
            return;
        case kTouch:
            if (auto stick = RectOfPart(world_, &ward::TouchControls::_LeftStick)) {
                // Near the top of the stick's base: a full push forward from the first frame.
                const float reach = std::min(stick->width, stick->height) * 0.5f;
                Feed(world_).TouchDown(kStickFinger, stick->center() + Vector2{0, reach * 0.9f});
            }
            return;
        case kHeadset:
            world_.Module<HeadsetInput>().SetTouch(true, {0, 0.9f});
            return;
        default:  // the gaze modes walk by the view's pitch
            return;
    }
}

// Forward as the movement reads it: its forward axis (a key of it, or the stick in gamepad
// mode) or its up button.
void BotControls::PressForward() {
    auto* movement = world_.FindObjectOfType<ward::ControllerMovement>();
    if (!movement) return;
    if (!movement->useAxis) {
        walkButton_ = static_cast<int>(movement->btnUp);
        Button(walkButton_, true);
        return;
    }
    for (const auto& axis : world_.Module<InputSystem>().axes()) {
        if (axis.name != movement->yAxis) continue;
        const bool inverted = movement->yAxisInv != axis.invert;
        if (mode_ == kGamepad && axis.gamepadAxis >= 0) {
            if (pad_ < 0) pad_ = Feed(world_).ConnectGamepad("Autoplay Pad");
            walkPadAxis_ = axis.gamepadAxis;
            Feed(world_).GamepadAxis(pad_, walkPadAxis_, inverted ? -1.0f : 1.0f);
            return;
        }
        const auto& keys = inverted ? axis.negative : axis.positive;
        if (keys.empty()) return;
        walkButton_ = static_cast<int>(keys.back());
        Button(walkButton_, true);
        return;
    }
}

void BotControls::Use(bool on) {
    if (on == using_) return;
    using_ = on;
    if (!on) {
        if (useButton_ != 0) Button(useButton_, false);
        if (mode_ == kTouch || mode_ == kScreenTap) Feed(world_).TouchUp(kHandFinger);
        if (mode_ == kHeadset)
            world_.Module<HeadsetInput>().SetButton(HeadsetButton::PrimaryIndexTrigger, false);
        useButton_ = 0;
        return;
    }
    switch (mode_) {
        case kDeveloper:
        case kGamepad:
            if (auto* interactions = world_.FindObjectOfType<ward::Interactions>()) {
                useButton_ = static_cast<int>(interactions->btnFire1);
                Button(useButton_, true);
            }
            return;
        case kTouch:
            if (auto hand = RectOfPart(world_, &ward::TouchControls::_Fire1))
                Feed(world_).TouchDown(kHandFinger, hand->center());
            return;
        case kScreenTap:
            Feed(world_).TouchDown(kHandFinger, ScreenCentre());
            return;
        case kHeadset:
            world_.Module<HeadsetInput>().SetButton(HeadsetButton::PrimaryIndexTrigger, true);
            return;
        default:  // gaze: dwelling on a thing uses it
            return;
    }
}

void BotControls::Tap(std::optional<Vector2> at) {
    if (!at && !tapping_) return;
    tapping_ = at.has_value();
    // A finger where there is a touchscreen, the mouse where there is a pointer.
    if (mode_ == kTouch || IsGaze(mode_)) {
        if (tapping_)
            Feed(world_).TouchDown(kTapFinger, *at);
        else
            Feed(world_).TouchUp(kTapFinger);
        return;
    }
    InputFeed& feed = Feed(world_);
    if (at) feed.PointerMove(*at);
    feed.PointerButton(0, tapping_);
}

void BotControls::Button(int keyCode, bool down) {
    const auto code = static_cast<KeyCode>(keyCode);
    if (code == KeyCode::None) return;
    const int button = GamepadButtonOf(code);
    if (button < 0) {
        Feed(world_).Key(code, down);
        return;
    }
    if (pad_ < 0) pad_ = Feed(world_).ConnectGamepad("Autoplay Pad");
    Feed(world_).GamepadButton(pad_, button, down);
}

}  // namespace hw
