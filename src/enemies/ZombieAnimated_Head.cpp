/*
 * Turns a head each frame towards one of two orientations: the player while the follow flag is
 * set, or a resting pose worked out once at the start. Start stores both the player's transform
 * and that pose, and Update does nothing while the transform is unset. The flag is flipped from
 * outside and takes effect at the next Update.
 */
#include "enemies/ZombieAnimated_Head.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace ward {

namespace {
constexpr float kHangDrop = 0.8f;
constexpr float kAimBelowHead = 0.5f;
}  // namespace

void ZombieAnimated_Head::Start() {
    hw::GameObject* player = hw::GameObject::FindWithTag("Playr");
    if (!player) {
        hw::Log::Info("Cant Grab Player on Zombie_Lookatplayer");
        world().Destroy(*this);
        return;
    }
    _PlayerTransform = &player->transform();
    // The resting pose is the starting forward direction tipped down: a level (0, 0, 1) becomes
    // (0, -0.8, 1), about 39 degrees below the horizontal.
    hw::Vector3 hang = transform().forward();
    hang.y -= kHangDrop;
    _LookIdleRotation = hw::Quaternion::LookRotation(hang);
}

// The turn per frame is tied to the physics step, not to the frame's length.
void ZombieAnimated_Head::Update() {
    if (!_PlayerTransform) return;
    hw::Transform& head = transform();
    const float maxTurn = hw::Time::fixedDeltaTime() * _Speed;
    if (LookAtPlayer) {
        // Measuring from half a unit below the head makes the look direction point slightly higher
        // than a line from the head itself would.
        const hw::Vector3 from = head.position() - hw::Vector3(0, kAimBelowHead, 0);
        const hw::Quaternion look =
            hw::Quaternion::LookRotation(_PlayerTransform->position() - from);
        head.SetRotation(hw::Quaternion::RotateTowards(head.rotation(), look, maxTurn));
    } else if (!(head.rotation() == _LookIdleRotation)) {
        // Sinking back uses half the turn allowed for following, so the head drops more slowly
        // than it tracks.
        head.SetRotation(
            hw::Quaternion::RotateTowards(head.rotation(), _LookIdleRotation, maxTurn / 2));
    }
}

HW_REGISTER_COMPONENT(ZombieAnimated_Head) {
    t.Operation("FollowPlayer", &ZombieAnimated_Head::FollowPlayer);
    t.Operation("StopFollow", &ZombieAnimated_Head::StopFollow);
}

}  // namespace ward
