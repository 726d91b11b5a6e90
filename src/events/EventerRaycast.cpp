/*
 * Feeds the look condition of an eventer found through its parents. Activate raises the condition
 * and tries the event at once; Deactivate lowers it, and repeated calls of either kind change
 * nothing.
 */
#include "events/EventerRaycast.h"

#include "events/Eventer.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void EventerRaycast::Start() {
    _Event = GetComponentInParent<Eventer>();
    if (!_Event) {
        gameObject().SetActive(false);
        return;
    }
    // Until this is set, the eventer treats the look condition as met.
    _Event->_UseRaycast = true;
}

void EventerRaycast::Activate() {
    if (!_Event || _Activated) return;
    _Activated = true;
    _Event->_Raycast = true;
    _Event->Action();
}

void EventerRaycast::Deactivate() {
    if (!_Event || !_Activated) return;
    _Activated = false;
    _Event->_Raycast = false;
}

HW_REGISTER_COMPONENT(EventerRaycast) {
    t.Field("_Activated", &EventerRaycast::_Activated);
    t.Operation("Activate", &EventerRaycast::Activate);
    t.Operation("Deactivate", &EventerRaycast::Deactivate);
}

}  // namespace ward
