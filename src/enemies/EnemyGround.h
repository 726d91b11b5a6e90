#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"

namespace hw {
class Transform;
}

namespace ward {

// Tilts a zombie's visible body to the slope under it and settles it on the ground. Sits on
// a child of the zombie's root; the zombie's death removes it.
class EnemyGround : public hw::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    friend struct EnemyTestAccess;
    bool _alive = false;
    hw::Quaternion _endRotation;
    hw::Transform* _enemyTransform = nullptr;
    uint32_t _layerMask = 0;
};

}  // namespace ward
