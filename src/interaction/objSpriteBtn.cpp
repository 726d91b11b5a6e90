/*
 * Exposes an editable event list and an Action operation that invokes it when called.
 */
#include "interaction/objSpriteBtn.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

void objSpriteBtn::Action() {
    myEvent.Invoke();
}

HW_REGISTER_COMPONENT(objSpriteBtn) {
    t.Field("myEvent", &objSpriteBtn::myEvent);
    t.Operation("Action", &objSpriteBtn::Action);
}

}  // namespace ward
