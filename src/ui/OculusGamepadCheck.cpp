/*
 * Checks the controller connection every frame and switches the note through ShowNote and
 * HideNote, which use _ShowText to skip calls that would change nothing.
 */
#include "ui/OculusGamepadCheck.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/headset/HeadsetInput.h"

namespace ward {

void OculusGamepadCheck::Start() {
    ShowNote();
}

void OculusGamepadCheck::Update() {
    const hw::HeadsetInput& input = hw::HeadsetInput::Current();
    // One tracked remote in either hand is enough to hide the note.
    if (input.IsConnected(hw::HeadsetController::LTrackedRemote) ||
        input.IsConnected(hw::HeadsetController::RTrackedRemote))
        HideNote();
    else
        ShowNote();
}

void OculusGamepadCheck::ShowNote() {
    // _ShowText must match the note's real state, as a true value here leaves the object
    // untouched.
    if (_ShowText) return;
    if (_Text) _Text->SetActive(true);
    _ShowText = true;
}

void OculusGamepadCheck::HideNote() {
    if (!_ShowText) return;
    if (_Text) _Text->SetActive(false);
    _ShowText = false;
}

HW_REGISTER_COMPONENT(OculusGamepadCheck) {
    t.Field("_ShowText", &OculusGamepadCheck::_ShowText);
    t.Field("_Text", &OculusGamepadCheck::_Text);
}

}  // namespace ward
