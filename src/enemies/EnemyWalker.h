#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class Animator;
class Transform;
}  // namespace hw

namespace ward {

// A scripted zombie's walk: straight and level to a point, then the whole zombie is removed.
class EnemyWalker : public hw::Behaviour {
public:
    hw::Ref<hw::Transform> targetTrans;
    float walkSpeed = 2;

    void Start() override;
    void FixedUpdate() override;

private:
    friend struct EnemyTestAccess;
    hw::Vector3 fixedTargetPos;
    hw::Ref<hw::Animator> myAnim;
    bool hasTarget_ = false;
};

}  // namespace ward
