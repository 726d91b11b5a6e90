/*
 * Casts one ray per frame through the middle of the camera's view and turns the results into
 * paired calls on a marker, one when the view lands on it and one when it leaves. The flag and the
 * stored marker carry that state between frames.
 */
#include "events/CamRaycastEvent.h"

#include "events/EventerRaycast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace ward {

namespace {
constexpr float kLookDistance = 20;
}

void CamRaycastEvent::Start() {
    _Cam = GetComponent<hw::Camera>();
}

void CamRaycastEvent::Update() {
    if (!_Cam) return;
    hw::RaycastHit hit;
    if (hw::Physics::Raycast(_Cam->ViewportPointToRay(0.5f, 0.5f), hit, kLookDistance) &&
        hit.gameObject() && hit.gameObject()->CompareTag("EventRaycast"))
        Activate(*hit.transform());
    else
        Deactivate();
}

void CamRaycastEvent::Activate(hw::Transform& _EventTransform) {
    if (_Activated) return;
    // Set even when the object hit carries no marker, so the component lookup is not repeated each
    // frame while the view stays there.
    _Activated = true;
    if (EventerRaycast* marker = _EventTransform.gameObject().GetComponent<EventerRaycast>()) {
        _LastEventer = marker;
        marker->Activate();
    }
}

void CamRaycastEvent::Deactivate() {
    if (!_Activated) return;
    _Activated = false;
    if (_LastEventer) {
        _LastEventer->Deactivate();
        _LastEventer = nullptr;
    }
}

HW_REGISTER_COMPONENT(CamRaycastEvent) {}

}  // namespace ward
