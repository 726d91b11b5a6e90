#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"

namespace hw {
class Transform;
}

namespace ward {

// Turns a zombie's head towards the player at a fixed angle per frame while told to, and
// lets it sink back to hanging forward otherwise.
class ZombieAnimated_Head : public hw::Behaviour {
public:
    void Start() override;
    void Update() override;

    void FollowPlayer() { LookAtPlayer = true; }
    void StopFollow() { LookAtPlayer = false; }
    bool following() const { return LookAtPlayer; }

private:
    friend struct EnemyTestAccess;
    hw::Ref<hw::Transform> _PlayerTransform;
    bool LookAtPlayer = false;
    float _Speed = 36;
    hw::Quaternion _LookIdleRotation;
};

}  // namespace ward
