#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class ZombieAnimated_Head;

// The head below follows the player while a collider tagged "Playr" is in this trigger.
class Zombie_LookAtPlayer : public hw::Behaviour {
public:
    void Start() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;

private:
    hw::Ref<ZombieAnimated_Head> _ZombieHead;
};

}  // namespace ward
