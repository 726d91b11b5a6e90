/*
 * Swings a door toward one of three rotations worked out once at the start: closed, and two open
 * ones that coincide on a one-way door. A use command picks the target from the current status and
 * the player's side, stops both running routines, starts a new swing and records the new status at
 * once, before the door has arrived. On a walk-through door the opening swing also starts a
 * watcher, which closes the door through Action2 when the player has gone.
 */
#include "interaction/objDoor.h"

#include <cmath>

#include "interaction/Interactable.h"
#include "interaction/RandomClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

namespace {
constexpr float kLeadTime = 0.4f;
constexpr float kArrivedDegrees = 0.03f;
constexpr float kAutoCloseCheck = 0.1f;
constexpr float kAutoCloseDistance = 1.7f;
}  // namespace

void objDoor::Start() {
    Interactable* interactable = GetComponent<Interactable>();
    // Read once here, so a later change of the interactable's flag does not reach this door.
    onCollision = interactable && interactable->interactOnCollision;

    const hw::Vector3 f = transform().forward();
    // The stronger horizontal axis of the facing gives the class: 1 for +z, 2 for -z, 3 for -x, 4
    // for +x. A tie goes to z, so (0.7, 0, 0.7) gives 1.
    if (std::fabs(f.x) > std::fabs(f.z))
        direct = f.x < 0 ? 3 : 4;
    else
        direct = f.z > 0 ? 1 : 2;

    const hw::Vector3 e = transform().localEulerAngles();
    // Whole degrees, halves to even: 179.5 gives 180. The angle read back from the rotation
    // carries float noise (179.5 comes back as 179.49998), so it is settled to a thousandth
    // of a degree first.
    const float base = hw::Mathf::Round(std::round(e.y * 1000.0f) / 1000.0f);
    // With a base of 90 the two open angles are 180 and 0, swapped when inverted; a one-way door
    // uses its first angle for both.
    doorOpenAngle = invertDoorOpen ? base - 90 : base + 90;
    doorOpenAngle2 = _OnlyOneWay ? doorOpenAngle : (invertDoorOpen ? base + 90 : base - 90);
    doorClosedAngle = base;
    auto rotationAt = [&](float angle) {
        return rotationOrientation == rotOrient::Y_Axis_Up ? hw::Quaternion::Euler(e.x, angle, e.z)
                                                           : hw::Quaternion::Euler(e.x, e.y, angle);
    };
    doorOpen = rotationAt(doorOpenAngle);
    doorOpen2 = rotationAt(doorOpenAngle2);
    doorClosed = rotationAt(doorClosedAngle);

    audSource = GetComponent<hw::AudioSource>();
    _GoPlayer = hw::GameObject::FindWithTag("Playr");
}

// Has to come before each new swing: two live swings would both write the rotation, and an old
// watcher could shut a door that was just reopened.
void objDoor::StopBoth() {
    StopRoutine(moveRoutine);
    StopRoutine(closeDoorAutoRoutine);
}

void objDoor::Swing(hw::Quaternion target, bool closeAuto) {
    moveRoutine = StartRoutine(moveDoor(target, speed, closeAuto));
}

bool objDoor::PlayerInFront() const {
    const hw::Vector3 d =
        _GoPlayer ? _GoPlayer->transform().position() - transform().position() : hw::Vector3{};
    // Only the offset along the facing axis counts. A door of class 3 looks toward -x, so a player
    // 2 m that way gives a side of -2 and is in front.
    const float side = (direct == 1 || direct == 2) ? d.z : d.x;
    return (direct == 1 || direct == 4) ? side > 0 : side < 0;
}

void objDoor::Action() {
    if (doorStatus != 0) {
        // An open walk-through door ignores further use commands, so touching it again cannot shut
        // it; its watcher or a call to Action2 does.
        if (onCollision) return;
        StopBoth();
        RandomClip::PlayOneOf(audSource.get(), doorCloseSound, doorCloseSound2);
        Swing(doorClosed, onCollision);
        doorStatus = 0;
        return;
    }
    StopBoth();
    RandomClip::PlayOneOf(audSource.get(), doorOpenSound, doorOpenSound2);
    // Exactly level with the door counts as behind it.
    if (PlayerInFront()) {
        Swing(doorOpen, onCollision);
        doorStatus = 1;
    } else {
        Swing(doorOpen2, onCollision);
        doorStatus = 2;
    }
}

// Takes doorOpen whichever side the player is on and starts no watcher, so even a walk-through
// door stays open until Action2 closes it.
void objDoor::OpenDoorManual() {
    StopBoth();
    Swing(doorOpen, false);
    doorStatus = 1;
    RandomClip::PlayOneOf(audSource.get(), doorOpenSound, doorOpenSound2);
}

void objDoor::Action2() {
    StopBoth();
    Swing(doorClosed, onCollision);
    doorStatus = 0;
    RandomClip::PlayOneOf(audSource.get(), doorCloseSound, doorCloseSound2);
}

hw::Routine objDoor::moveDoor(hw::Quaternion target, float newSpeed, bool closeAuto) {
    // The handle's lead animation plays only when the door stands still.
    if (auto* lead = GetComponentInChildren<hw::AnimationPlayer>(); lead && !moving) {
        lead->Play();
        co_await hw::Wait(kLeadTime);
    }
    // Set only after the lead, and left set when a swing is stopped midway, so the swing that
    // replaces it moves at once.
    moving = true;
    // Targets arrive as unchanged copies of the stored rotations, so equality tells opening from
    // closing. The watcher starts here, after any lead wait.
    const bool opening = target == doorOpen || target == doorOpen2;
    if (opening && closeAuto) closeDoorAutoRoutine = StartRoutine(closeDoorAuto());
    hw::Transform& t = transform();
    // Each frame covers a share of what remains: at speed 7 and 0.02 s about 14 percent, so 90
    // degrees shrink to about 77. The steps keep getting smaller, hence the tolerance and the
    // exact write at the end.
    while (hw::Quaternion::Angle(t.localRotation(), target) > kArrivedDegrees) {
        t.SetLocalRotation(
            hw::Quaternion::Lerp(t.localRotation(), target, hw::Time::deltaTime() * newSpeed));
        co_await hw::NextFrame();
    }
    t.SetLocalRotation(target);
    moving = false;
}

hw::Routine objDoor::closeDoorAuto() {
    while (true) {
        co_await hw::Wait(kAutoCloseCheck);
        if (!_GoPlayer) continue;
        hw::Vector3 player = _GoPlayer->transform().position();
        const hw::Vector3 door = transform().position();
        // Levels out the height so that only horizontal distance counts: a player offset by (1, 3,
        // 1) is 1.41 m away and keeps the door open.
        player.y = door.y;
        if (hw::Vector3::Distance(door, player) > kAutoCloseDistance) {
            co_await hw::NextFrame();
            Action2();
            co_return;
        }
    }
}

void objDoor::UnlockDoor() {
    Interactable::SetLock(gameObject(), false);
}

void objDoor::LockDoor() {
    Interactable::SetLock(gameObject(), true);
}

HW_REGISTER_COMPONENT(objDoor) {
    t.Field("rotationOrientation", &objDoor::rotationOrientation);
    t.Field("speed", &objDoor::speed);
    t.Field("doorOpenSound", &objDoor::doorOpenSound);
    t.Field("doorOpenSound2", &objDoor::doorOpenSound2);
    t.Field("doorCloseSound", &objDoor::doorCloseSound);
    t.Field("doorCloseSound2", &objDoor::doorCloseSound2);
    t.Field("doorStatus", &objDoor::doorStatus);
    t.Field("invertDoorOpen", &objDoor::invertDoorOpen);
    t.Field("_OnlyOneWay", &objDoor::_OnlyOneWay);
    t.Operation("Action", &objDoor::Action);
    t.Operation("OpenDoorManual", &objDoor::OpenDoorManual);
    t.Operation("Action2", &objDoor::Action2);
    t.Operation("UnlockDoor", &objDoor::UnlockDoor);
    t.Operation("LockDoor", &objDoor::LockDoor);
}

}  // namespace ward
