#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Image;
class TextLabel;
}  // namespace hw

namespace ward {

// A diagnostic panel of the active headset controller: the touchpad's position as text,
// and the touchpad, Back and trigger as lamps (white held or pressed, grey touched, black).
class OculusDebug : public hw::Behaviour {
public:
    hw::Ref<hw::TextLabel> _TouchpadAxis;
    hw::Ref<hw::Image> _BtnTouchpad;
    hw::Ref<hw::Image> _BtnBack;
    hw::Ref<hw::Image> _BtnTrigger;

    void Update() override;
};

}  // namespace ward
