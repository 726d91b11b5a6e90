#pragma once
#include <array>

#include "platform/core/WorldModule.h"
#include "platform/math/Vector2.h"

namespace hw {

enum class HeadsetButton { PrimaryIndexTrigger, PrimaryTouchpad, Back };
enum class HeadsetController { None, LTrackedRemote, RTrackedRemote };

// The headset controller's input: trigger, touchpad (touch, press, position −1..1) and the
// Back button of the active controller, and which controllers are connected.
//
// Raw state comes from the script commands "headset ..." and from the desktop's input:
//   trigger   left mouse button, gamepad A (JoystickButton0)
//   touchpad  touched while the "Horizontal" / "Vertical" axes (arrows, WASD, left stick)
//             are off centre, at their raw values; pressed with Space, the right mouse
//             button or the left stick's click (JoystickButton8)
//   Back      Escape, gamepad Back (JoystickButton6)
// Refresh() turns it into the frame's readings with went-down / went-up edges. The module
// refreshes at the start of every frame, after the input snapshot, so a later Refresh() in
// the same frame (the locomotion asks for one) changes nothing and no edge is lost or
// repeated.
class HeadsetInput : public WorldModule {
public:
    explicit HeadsetInput(World& world);
    static HeadsetInput& Current();

    // --- raw state
    void SetButton(HeadsetButton button, bool down);
    // The finger on the touchpad at `position` (each axis clamped to −1..1), or lifted.
    void SetTouch(bool touched, Vector2 position = {});
    void SetConnected(bool left, bool right);
    // Lifts the finger and lets go of every button.
    void ReleaseAll();

    // --- the frame's readings, for the active controller (nothing while none is connected)
    void Refresh();
    bool Get(HeadsetButton button) const;
    bool GetDown(HeadsetButton button) const;
    bool GetUp(HeadsetButton button) const;
    bool touchpadTouched() const;
    Vector2 touchpadPosition() const;
    // The right controller when it is connected, else the left one, else None.
    HeadsetController activeController() const;
    bool IsConnected(HeadsetController controller) const;

    int order() const override { return 10; }  // after the desktop input's snapshot
    void BeginFrame() override { Refresh(); }

private:
    struct Button {
        bool raw = false;
        bool pressedSinceRefresh = false;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct Desktop {
        std::array<bool, 3> held{};
        std::array<bool, 3> wentDown{};
        bool touched = false;
        Vector2 position;
    };
    Desktop ReadDesktop() const;
    Button& At(HeadsetButton b) { return buttons_[static_cast<int>(b)]; }
    const Button& At(HeadsetButton b) const { return buttons_[static_cast<int>(b)]; }
    bool Live() const { return activeController() != HeadsetController::None; }

    std::array<Button, 3> buttons_{};
    bool rawTouched_ = false;
    Vector2 rawPosition_;
    bool touched_ = false;
    Vector2 position_;
    bool leftConnected_ = false;
    bool rightConnected_ = true;  // the desktop's keys and mouse stand for the right hand
    long refreshedFrame_ = -1;
};

}  // namespace hw
