/*
 * Once at start, shows one of two scene objects and hides the other by the settings' OculusVR
 * flag.
 */
#include "ui/OculusModeCheck.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "progression/Settings.h"
#include "ui/MenuParts.h"

namespace ward {

void OculusModeCheck::Start() {
    _Settings = Settings::Find();
    if (!_Settings) {
        hw::Log::Info("Can't find Settings for OculusActivate Script");
        MenuParts::SetActive(_OculusObject, false);
        MenuParts::SetActive(_NormalObject, true);
        // Destroy removes this component but does not leave the function, so the return keeps the
        // missing settings from being read below.
        world().Destroy(*this);
        return;
    }
    const bool headset = _Settings->OculusVR;
    MenuParts::SetActive(_OculusObject, headset);
    MenuParts::SetActive(_NormalObject, !headset);
}

HW_REGISTER_COMPONENT(OculusModeCheck) {
    t.Field("_NormalObject", &OculusModeCheck::_NormalObject);
    t.Field("_OculusObject", &OculusModeCheck::_OculusObject);
}

}  // namespace ward
