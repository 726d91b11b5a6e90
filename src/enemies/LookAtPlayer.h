#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Transform;
}

namespace ward {

// Keeps its object upright and facing the player.
class LookAtPlayer : public hw::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    hw::Ref<hw::Transform> _PlayerTransform;
};

}  // namespace ward
