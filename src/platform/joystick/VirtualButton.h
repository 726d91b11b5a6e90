#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/joystick/PointerTracker.h"

namespace hw {

// An on-screen button that reports press and release (the touchscreen mode's run and
// interact buttons): `onDown` when a finger goes down on it, `onUp` when that finger lifts,
// wherever it is by then.
class VirtualButton : public Behaviour {
public:
    EventList onDown;
    EventList onUp;

    void Update() override;
    void OnDisable() override;
    bool pressed() const { return tracker_.held(); }

private:
    PointerTracker tracker_;
};

}  // namespace hw
