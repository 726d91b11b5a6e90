#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class Settings;

// Shows the headset-specific or the phone-specific one of two scene objects, by the
// build's mode; without a settings object, the phone one.
class OculusModeCheck : public hw::Behaviour {
public:
    hw::Ref<Settings> _Settings;
    hw::Ref<hw::GameObject> _NormalObject;
    hw::Ref<hw::GameObject> _OculusObject;

    void Start() override;
};

}  // namespace ward
