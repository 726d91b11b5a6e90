/*
 * Pairs a pointer capture request on enable with its withdrawal on disable, both made under this
 * component's own pointer as the requester.
 */
#include "player/EditorMouseLook.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace ward {

HW_REGISTER_COMPONENT(EditorMouseLook) {}

void EditorMouseLook::OnEnable() {
    world().Module<hw::InputSystem>().RequestPointerCapture(this, true);
}

void EditorMouseLook::OnDisable() {
    world().Module<hw::InputSystem>().RequestPointerCapture(this, false);
}

}  // namespace ward
