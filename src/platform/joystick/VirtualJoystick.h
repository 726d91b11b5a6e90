#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/joystick/PointerTracker.h"
#include "platform/math/Vector2.h"

namespace hw {

// An on-screen stick on a screen canvas: its object's rectangle is the stick's base.
// While a finger holds it, `onMove` gets the deflection (−1..1 on each axis, length at most
// 1, zero inside the dead zone) every frame; `onTouchStart` and `onTouchUp` mark the
// press and the release. It runs early in the frame so that movers reading the latest
// deflection in their Update see this frame's value.
class VirtualJoystick : public Behaviour {
public:
    EventList onMove;
    EventList onTouchStart;
    EventList onTouchUp;
    float deadZone = 0.1f;  // as a fraction of full deflection

    void Update() override;
    void OnDisable() override;

    Vector2 deflection() const { return deflection_; }
    bool held() const { return tracker_.held(); }

private:
    Vector2 DeflectionAt(Vector2 screen) const;

    PointerTracker tracker_;
    Vector2 deflection_;
};

}  // namespace hw
