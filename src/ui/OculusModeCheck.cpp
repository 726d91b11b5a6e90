#include "ui/OculusModeCheck.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "progression/Settings.h"

namespace ward {

namespace {
void SetActive(const hw::Ref<hw::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void OculusModeCheck::Start() {
    _Settings = Settings::Find();
    if (!_Settings) {
        hw::Log::Info("Can't find Settings for OculusActivate Script");
        SetActive(_OculusObject, false);
        SetActive(_NormalObject, true);
        world().Destroy(*this);
        return;
    }
    const bool headset = _Settings->OculusVR;
    SetActive(_OculusObject, headset);
    SetActive(_NormalObject, !headset);
}

HW_REGISTER_COMPONENT(OculusModeCheck) {
    t.Field("_NormalObject", &OculusModeCheck::_NormalObject);
    t.Field("_OculusObject", &OculusModeCheck::_OculusObject);
}

}  // namespace ward
