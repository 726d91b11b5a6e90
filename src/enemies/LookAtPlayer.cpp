/*
 * Turns its object every frame to face the player found by tag at the start, aiming at its own
 * height so that it does not tilt; without a player it stays still.
 */
#include "enemies/LookAtPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void LookAtPlayer::Start() {
    if (hw::GameObject* player = hw::GameObject::FindWithTag("Playr"))
        _PlayerTransform = &player->transform();
}

void LookAtPlayer::Update() {
    if (!_PlayerTransform) return;
    hw::Vector3 target = _PlayerTransform->position();
    target.y = transform().position().y;
    transform().LookAt(target);
}

HW_REGISTER_COMPONENT(LookAtPlayer) {}

}  // namespace ward
