/*
 * Walks an object in a straight line to a point copied from its target at the start, then destroys
 * its parent and everything under it. Because the point is a copy, a target that moves later does
 * not change the course.
 */
#include "enemies/EnemyWalker.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace ward {

namespace {
constexpr float kArrival = 0.05f;
}

void EnemyWalker::Start() {
    myAnim = GetComponent<hw::Animator>();
    hasTarget_ = static_cast<bool>(targetTrans);
    if (!hasTarget_) return;
    fixedTargetPos = targetTrans->position();
    fixedTargetPos.y = transform().position().y;
}

// Without a target the walker stands where the level put it.
void EnemyWalker::FixedUpdate() {
    if (!hasTarget_) return;
    hw::Transform& self = transform();
    self.LookAt(fixedTargetPos);
    if (myAnim) myAnim->Play("walk");
    self.SetPosition(self.position() + self.forward() * walkSpeed * hw::Time::deltaTime());
    // At 2 m/s a 0.02 s step covers 0.04 m, less than the 0.05 m tolerance, so the walker does not
    // step over the point.
    if (hw::Vector3::Distance(self.position(), fixedTargetPos) > kArrival) return;
    if (hw::Transform* parent = self.parent()) world().Destroy(parent->gameObject());
}

HW_REGISTER_COMPONENT(EnemyWalker) {
    t.Field("targetTrans", &EnemyWalker::targetTrans);
    t.Field("walkSpeed", &EnemyWalker::walkSpeed);
}

}  // namespace ward
