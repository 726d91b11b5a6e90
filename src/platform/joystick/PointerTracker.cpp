/*
 * Turns the frame's touches and mouse state into one control's press, hold and release. An idle
 * tracker claims the first listed finger that began this frame inside the area; a tracker that
 * holds one no longer looks at the area, so the finger may slide off and keep its control.
 */
#include "platform/joystick/PointerTracker.h"

#include "platform/input/Input.h"

namespace hw {

PointerTracker::Change PointerTracker::Update(const Rect& area) {
    const int touches = Input::touchCount();
    if (finger_) {
        if (*finger_ == kMouse) {
            if (touches == 0 && Input::GetMouseButton(0)) {
                position_ = {Input::mousePosition().x, Input::mousePosition().y};
                return Change::None;
            }
        } else {
            for (int i = 0; i < touches; ++i) {
                Touch t = Input::GetTouch(i);
                if (t.fingerId != *finger_) continue;
                // Stored before the phase is tested, so after a release position() still gives the
                // finger's last place.
                position_ = t.position;
                if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                    return Change::None;
            }
        }
        // Also reached when the held finger is missing from the list, or when a touch appears
        // while the mouse holds.
        finger_.reset();
        return Change::Released;
    }
    // Fingers first; the mouse stands in for a finger only when no finger is down.
    for (int i = 0; i < touches; ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began && area.Contains(t.position)) {
            finger_ = t.fingerId;
            position_ = t.position;
            return Change::Pressed;
        }
    }
    if (touches == 0 && Input::GetMouseButtonDown(0)) {
        Vector2 p{Input::mousePosition().x, Input::mousePosition().y};
        if (area.Contains(p)) {
            finger_ = kMouse;
            position_ = p;
            return Change::Pressed;
        }
    }
    return Change::None;
}

}  // namespace hw
