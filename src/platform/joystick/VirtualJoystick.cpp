/*
 * Maps a held finger to a stick deflection and passes it on through events. In the frame of the
 * press onTouchStart comes first and onMove follows at once; in the frame of the release only
 * onTouchUp is sent.
 */
#include "platform/joystick/VirtualJoystick.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"
#include "platform/render/CanvasSystem.h"

namespace hw {

HW_REGISTER_COMPONENT(VirtualJoystick) {
    t.Field("onMove", &VirtualJoystick::onMove);
    t.Field("onTouchStart", &VirtualJoystick::onTouchStart);
    t.Field("onTouchUp", &VirtualJoystick::onTouchUp);
    t.Field("deadZone", &VirtualJoystick::deadZone);
    t.ExecutionOrder(-50);
}

// Half the shorter side counts as full deflection. On a 200 by 100 base the reach is 50, so a
// finger 25 pixels right of the centre gives (0.5, 0) and one 80 pixels right is cut to (1, 0).
Vector2 VirtualJoystick::DeflectionAt(Vector2 screen) const {
    Rect area = CanvasSystem::RectOf(gameObject());
    float reach = std::min(area.width, area.height) * 0.5f;
    if (reach <= 0.0f) return {};
    Vector2 d = Vector2::ClampMagnitude((screen - area.center()) / reach, 1.0f);
    return d.magnitude() < deadZone ? Vector2{} : d;
}

void VirtualJoystick::Update() {
    switch (tracker_.Update(CanvasSystem::RectOf(gameObject()))) {
        case PointerTracker::Change::Pressed:
            onTouchStart.Invoke();
            break;
        case PointerTracker::Change::Released:
            // Zeroed before the event, so an onTouchUp handler that reads deflection() finds the
            // stick at rest.
            deflection_ = {};
            onTouchUp.Invoke();
            return;
        case PointerTracker::Change::None:
            if (!tracker_.held()) return;
            break;
    }
    deflection_ = DeflectionAt(tracker_.position());
    onMove.InvokeWith(deflection_);
}

void VirtualJoystick::OnDisable() {
    // Hidden controls (a menu panel opening) let go, as a lifted finger would.
    if (!tracker_.held()) return;
    tracker_.Release();
    deflection_ = {};
    onTouchUp.Invoke();
}

}  // namespace hw
