#pragma once
#include "platform/core/WorldModule.h"
#include "platform/math/Vector2.h"

namespace hw {

// The headset controller played on a desktop, for the headset build's input mode:
//   trigger          Return, the left mouse button, gamepad A or right shoulder
//   touchpad touch   W A S D or the arrow keys, the gamepad's left stick: the finger rests
//                    where they point (x right, y up, each −1..1)
//   touchpad press   Space, the right mouse button, gamepad X or a left-stick click: at
//                    the finger's place (the centre when none rests); Q and E, the
//                    gamepad's left shoulder: pressed at the left / right edge
//   Back             Escape, Backspace, gamepad B or Back
// The view turns with the mouse (captured pointer). Only changes of the desktop devices
// are passed on, so a script's "headset ..." state stands until a key says otherwise.
class DesktopHeadsetMapping : public WorldModule {
public:
    struct State {
        bool trigger = false;
        bool press = false;
        bool back = false;
        bool touched = false;
        Vector2 position;
        bool operator==(const State&) const = default;
    };

    explicit DesktopHeadsetMapping(World& world) : WorldModule(world) {}
    // After the input snapshot, before the headset input takes its readings.
    int order() const override { return 5; }
    void BeginFrame() override;

    // The headset controller the devices hold now (from the input snapshot and axes).
    State Read() const;

private:
    State last_;
};

}  // namespace hw
