/*
 * Registers the button's members by name and lets a click through to the handlers only while the
 * button is clickable.
 */
#include "platform/render/Button.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(Button) {
    t.Field("onClick", &Button::onClick);
    t.Field("interactable", &Button::interactable);
    t.Operation("Click", &Button::Click);
}

void Button::Click() {
    if (clickable()) onClick.Invoke();
}

}  // namespace hw
