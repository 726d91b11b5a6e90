/*
 * Destroys the object in _SceneObject when Action is called, and does nothing when that reference
 * is empty.
 */
#include "interaction/Interactable_UnlockRemove.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace ward {

void Interactable_UnlockRemove::Action() {
    if (_SceneObject) world().Destroy(*_SceneObject);
}

HW_REGISTER_COMPONENT(Interactable_UnlockRemove) {
    t.Field("_SceneObject", &Interactable_UnlockRemove::_SceneObject);
    t.Operation("Action", &Interactable_UnlockRemove::Action);
}

}  // namespace ward
