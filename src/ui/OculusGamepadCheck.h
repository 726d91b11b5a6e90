#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

// Shows a note (`_Text`) while no headset controller is connected; the note changes only
// when the connection does.
class OculusGamepadCheck : public hw::Behaviour {
public:
    bool _ShowText = false;
    hw::Ref<hw::GameObject> _Text;

    void Start() override;
    void Update() override;

private:
    void ShowNote();
    void HideNote();
};

}  // namespace ward
