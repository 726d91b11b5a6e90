/*
 * Turns the current input mode into one yes or no, meant to be asked once per frame because the
 * gamepad branch changes the caller's flag.
 */
#include "interaction/UseCommand.h"

#include "platform/headset/HeadsetInput.h"
#include "platform/input/Input.h"

namespace ward {

bool UseCommand::Given(int inputMode, hw::KeyCode btnFire1, bool& VRAutoClick, bool& _Fire1Down) {
    switch (inputMode) {
        case kDeveloper:
            return hw::Input::GetKeyDown(btnFire1);
        case kGaze:
            VRAutoClick = true;
            return false;
        case kScreenTap:
            return hw::Input::GetMouseButtonDown(0);
        case kGamepad:
            // Polls the held state and finds the press itself: a key held for three frames answers
            // true, false, false, and only a frame with it up rearms the flag.
            if (!hw::Input::GetKey(btnFire1)) {
                _Fire1Down = false;
                return false;
            }
            if (_Fire1Down) return false;
            _Fire1Down = true;
            return true;
        case kHeadset:
            return hw::HeadsetInput::Current().GetDown(hw::HeadsetButton::PrimaryIndexTrigger);
        default:  // touchscreen: the on-screen button calls Action
            return false;
    }
}

}  // namespace ward
