/*
 * Eases the arm's world rotation towards the main camera's. Start caches the camera transform and
 * derives two follow speeds. Update then picks a speed and a target pitch from the lock state and
 * blends pitch and yaw separately.
 */
#include "player/Arm.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace ward {

namespace {
// Pitches read back in 0..360, so of this range only 0 up to 15 is ever kept.
constexpr float kLockLow = -35;
constexpr float kLockHigh = 15;
}  // namespace

void Arm::Start() {
    hw::Camera* cam = hw::Camera::main();
    _Camera = cam ? &cam->transform() : nullptr;
    // Update overwrites speed from these two values, so a change to speed after Start has no
    // effect.
    origspeed = speed;
    lockspeed = speed / 6;
}

void Arm::Update() {
    if (!_Camera) return;
    const hw::Vector3 view = _Camera->eulerAngles();
    // Looking up by 10 reads back as 350, fails the test and leaves the last accepted pitch in
    // place.
    if (view.x > kLockLow && view.x < kLockHigh) _LockedEulX = view.x;
    float pitch = view.x;
    if (locked) {
        speed = lockspeed;
        pitch = _LockedEulX;
    } else {
        speed = origspeed;
    }
    currentLerpTime = std::min(currentLerpTime + hw::Time::deltaTime(), lerpTime);
    // Halfway through a lerpTime of 1, an unlocked arm gets 0.5 * 0.9 = 0.45. A zero lerpTime
    // skips the ramp.
    const float f = lerpTime > 0 ? currentLerpTime / lerpTime * speed : speed;
    const hw::Vector3 arm = transform().eulerAngles();
    transform().SetEulerAngles(
        {hw::Mathf::LerpAngle(arm.x, pitch, f), hw::Mathf::LerpAngle(arm.y, view.y, f), 0});
}

HW_REGISTER_COMPONENT(Arm) {
    t.Field("speed", &Arm::speed);
    t.Field("lerpTime", &Arm::lerpTime);
    t.Field("locked", &Arm::locked);
    t.Field("_LockedEulX", &Arm::_LockedEulX);
    t.Operation("LockArm", &Arm::LockArm);
    t.Operation("UnlockArm", &Arm::UnlockArm);
}

}  // namespace ward
