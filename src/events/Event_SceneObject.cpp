/*
 * Sets a referenced object's active state to a configured value; firing again sets the same value
 * instead of toggling it.
 */
#include "events/Event_SceneObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void Event_SceneObject::Action() {
    if (_SceneObject) _SceneObject->SetActive(_State);
}

HW_REGISTER_COMPONENT(Event_SceneObject) {
    t.Field("_State", &Event_SceneObject::_State);
    t.Field("_SceneObject", &Event_SceneObject::_SceneObject);
    t.Operation("Action", &Event_SceneObject::Action);
}

}  // namespace ward
