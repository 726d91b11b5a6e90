#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// Pushes the loose physical objects the player's capsule walks into, and presses down
// those it steps onto.
class PushRigidbodys : public hw::Behaviour {
public:
    float pushPower = 2.0f;
    float weight = 6.0f;

    void OnCapsuleHit(const hw::CapsuleHit& hit) override;
};

}  // namespace ward
