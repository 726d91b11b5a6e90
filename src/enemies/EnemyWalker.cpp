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
    if (targetTrans) {
        fixedTargetPos = targetTrans->position();
        fixedTargetPos.y = transform().position().y;
    } else {
        fixedTargetPos = transform().position();
    }
}

void EnemyWalker::FixedUpdate() {
    hw::Transform& self = transform();
    self.LookAt(fixedTargetPos);
    if (myAnim) myAnim->Play("walk");
    self.SetPosition(self.position() + self.forward() * walkSpeed * hw::Time::deltaTime());
    if (hw::Vector3::Distance(self.position(), fixedTargetPos) > kArrival) return;
    if (hw::Transform* parent = self.parent()) world().Destroy(parent->gameObject());
}

HW_REGISTER_COMPONENT(EnemyWalker) {
    t.Field("targetTrans", &EnemyWalker::targetTrans);
    t.Field("walkSpeed", &EnemyWalker::walkSpeed);
}

}  // namespace ward
