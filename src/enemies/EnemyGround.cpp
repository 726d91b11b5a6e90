/*
 * Fits a body to the ground with three rays cast from just above its parent's position. The front
 * and back hits give the slope to turn to, and the centre hit gives the point to settle on. Both
 * are approached gradually in Update, using the parent and layer mask that Start looked up.
 */
#include "enemies/EnemyGround.h"

#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"

namespace ward {

namespace {
constexpr float kRayRise = 0.3f;
constexpr float kRayLength = 2;
constexpr float kFootOffset = 0.25f;
constexpr float kSettleRate = 8;
}  // namespace

void EnemyGround::Start() {
    _alive = true;
    _endRotation = transform().rotation();
    _enemyTransform = transform().parent();
    _layerMask = hw::LayerMask::GetMask({"Default", "Door", "Ignore Player", "Ignore Raycast"});
}

void EnemyGround::Update() {
    if (!_alive) return;
    hw::Transform& self = transform();
    const hw::Vector3 down = self.TransformDirection(hw::Vector3::down());
    const hw::Vector3 root = _enemyTransform ? _enemyTransform->position() : self.position();
    const hw::Vector3 base = root + hw::Vector3(0, kRayRise, 0);
    const hw::Vector3 forward = self.forward();
    hw::RaycastHit front, back, centre;
    const bool hitFront =
        hw::Physics::Raycast(base + forward * kFootOffset, down, front, kRayLength, _layerMask);
    const bool hitBack =
        hw::Physics::Raycast(base - forward * kFootOffset, down, back, kRayLength, _layerMask);
    const float dt = hw::Time::deltaTime();
    // If either ray misses, as at a ledge, the body keeps turning to the last slope found and its
    // position is left alone.
    if (hitFront && hitBack) {
        const hw::Vector3 slope = (front.point - back.point).normalized();
        const hw::Vector3 right = self.right();
        // On flat ground with right (1,0,0) and slope (0,0,1), the normal comes out as (0,1,0) and
        // along as (0,0,1), which is straight ahead.
        const hw::Vector3 normal = hw::Vector3::Cross(right, slope * -1.0f);
        const hw::Vector3 along = hw::Vector3::Cross(right, normal);
        _endRotation = hw::Quaternion::LookRotation(along, hw::Vector3::up());
        if (hw::Physics::Raycast(base, down, centre, kRayLength, _layerMask))
            self.SetPosition(hw::Vector3::Lerp(self.position(), centre.point, dt * kSettleRate));
    }
    self.SetRotation(hw::Quaternion::Lerp(self.rotation(), _endRotation, dt * kSettleRate));
}

HW_REGISTER_COMPONENT(EnemyGround) {}

}  // namespace ward
