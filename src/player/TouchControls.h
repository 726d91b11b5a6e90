#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class GameObject;
}

namespace ward {

// Which on-screen controls the touchscreen mode shows: its children 0, 2 and 3 are the
// joystick, the action button and the run button (child 1, the pause button, stays).
class TouchControls : public hw::Behaviour {
public:
    hw::Ref<hw::GameObject> _LeftStick;
    hw::Ref<hw::GameObject> _Fire1;
    hw::Ref<hw::GameObject> _Fire2;

    void Awake() override;

    void Mode_Standard() { Show(true, false, true); }   // nothing to act on
    void Mode_Interact() { Show(true, true, true); }    // something can be acted on
    void Mode_Watching() { Show(false, true, false); }  // an object held up for inspection

private:
    void Show(bool stick, bool fire1, bool fire2);
};

}  // namespace ward
