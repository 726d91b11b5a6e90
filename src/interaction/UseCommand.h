#pragma once
#include "platform/input/KeyCode.h"

namespace ward {

// How each input mode gives the interaction controller's use command this frame.
struct UseCommand {
    enum Mode { kDeveloper, kTouch, kGaze, kScreenTap, kGamepad, kHeadset };

    // True when the command was given. Gaze mode gives none (uses come by dwell) but sets
    // `VRAutoClick`; the gamepad mode uses only the press of a held key, remembered in
    // `_Fire1Down` until the key is let go.
    static bool Given(int inputMode, hw::KeyCode btnFire1, bool& VRAutoClick, bool& _Fire1Down);
};

}  // namespace ward
