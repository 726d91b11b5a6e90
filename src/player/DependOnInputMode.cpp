/*
 * Compares the wanted input mode with the player's once, in Start, and switches its own object off
 * on a mismatch.
 */
#include "player/DependOnInputMode.h"

#include "interaction/Interactions.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void DependOnInputMode::Start() {
    hw::GameObject* player = hw::GameObject::FindWithTag("Playr");
    _Interactions = player ? player->GetComponentInChildren<Interactions>() : nullptr;
    // A missing player or interaction controller counts as a mismatch, so the object goes inactive
    // then too.
    if (player && _Interactions && _InputMode == _Interactions->InputMode) return;
    Deactivate();
}

void DependOnInputMode::Deactivate() {
    gameObject().SetActive(false);
}

HW_REGISTER_COMPONENT(DependOnInputMode) {
    t.Field("_InputMode", &DependOnInputMode::_InputMode);
    t.Operation("Deactivate", &DependOnInputMode::Deactivate);
    // After the level manager, whose start sets the input mode.
    t.ExecutionOrder(100);
}

}  // namespace ward
