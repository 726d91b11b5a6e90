/*
 * Polls the tracker in Update and turns its press and release into the two events; a steady hold
 * invokes neither.
 */
#include "platform/joystick/VirtualButton.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/CanvasSystem.h"

namespace hw {

HW_REGISTER_COMPONENT(VirtualButton) {
    t.Field("onDown", &VirtualButton::onDown);
    t.Field("onUp", &VirtualButton::onUp);
    t.ExecutionOrder(-50);
}

void VirtualButton::Update() {
    switch (tracker_.Update(CanvasSystem::RectOf(gameObject()))) {
        case PointerTracker::Change::Pressed:
            onDown.Invoke();
            break;
        case PointerTracker::Change::Released:
            onUp.Invoke();
            break;
        case PointerTracker::Change::None:
            break;
    }
}

void VirtualButton::OnDisable() {
    if (!tracker_.held()) return;
    // Let go before the event, so an onUp handler already reads pressed() as false.
    tracker_.Release();
    onUp.Invoke();
}

}  // namespace hw
