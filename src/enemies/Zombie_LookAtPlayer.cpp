/*
 * Relays trigger events to the head component found among the children at the start: the player
 * entering turns following on, the player leaving turns it off, and other colliders are ignored.
 */
#include "enemies/Zombie_LookAtPlayer.h"

#include "enemies/ZombieAnimated_Head.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace ward {

void Zombie_LookAtPlayer::Start() {
    _ZombieHead = GetComponentInChildren<ZombieAnimated_Head>(true);
}

void Zombie_LookAtPlayer::OnTriggerEnter(hw::Collider& other) {
    if (_ZombieHead && other.CompareTag("Playr")) _ZombieHead->FollowPlayer();
}

void Zombie_LookAtPlayer::OnTriggerExit(hw::Collider& other) {
    if (_ZombieHead && other.CompareTag("Playr")) _ZombieHead->StopFollow();
}

HW_REGISTER_COMPONENT(Zombie_LookAtPlayer) {}

}  // namespace ward
