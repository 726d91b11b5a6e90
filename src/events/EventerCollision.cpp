/*
 * Feeds the presence condition of an eventer found through its parents. Start makes the condition
 * required, entering raises it and tries the event at once, and leaving only lowers it.
 */
#include "events/EventerCollision.h"

#include "events/Eventer.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace ward {

void EventerCollision::Start() {
    _Event = GetComponentInParent<Eventer>();
    if (!_Event) {
        gameObject().SetActive(false);
        return;
    }
    _Event->_UseCollision = true;
}

void EventerCollision::OnTriggerEnter(hw::Collider& other) {
    // While _Activated is set, further entries are ignored, so the event is tried once per visit.
    if (!_Event || _Activated || !other.CompareTag("Playr")) return;
    _Activated = true;
    // Raised before the call because Action reads it.
    _Event->_Collision = true;
    _Event->Action();
}

void EventerCollision::OnTriggerExit(hw::Collider& other) {
    if (!_Event || !_Activated || !other.CompareTag("Playr")) return;
    _Activated = false;
    _Event->_Collision = false;
}

HW_REGISTER_COMPONENT(EventerCollision) {
    t.Field("_Activated", &EventerCollision::_Activated);
}

}  // namespace ward
