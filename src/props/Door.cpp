/*
 * Swings a door between two fixed rotations when the player presses E within range. Start works
 * out both rotations once, Update picks the target and sound from doorStatus, and the MoveDoor
 * routine turns the door over several frames. doorStatus is true for an open door and changes when
 * a movement ends, not when the key is pressed.
 */
#include "props/Door.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace ward {

void Door::Start() {
    if (gameObject().isStatic()) {
        hw::Log::Info("This door " + gameObject().name() +
                      " has been set to static and won't be openable. Doorscript has been "
                      "removed.");
        // Removes this component alone; the door object stays in the level.
        world().Destroy(*this);
        return;
    }
    // The configured angle replaces one axis, and the other two keep the values the door was
    // placed with.
    const hw::Vector3 e = transform().localEulerAngles();
    if (rotationOrientation == rotOrient::Y_Axis_Up) {
        doorOpen = hw::Quaternion::Euler(e.x, doorOpenAngle, e.z);
        doorClosed = hw::Quaternion::Euler(e.x, doorClosedAngle, e.z);
    } else {
        doorOpen = hw::Quaternion::Euler(e.x, e.y, doorOpenAngle);
        doorClosed = hw::Quaternion::Euler(e.x, e.y, doorClosedAngle);
    }
}

void Door::Update() {
    if (!playerInRange || !hw::Input::GetKeyDown(hw::KeyCode::E)) return;
    const std::shared_ptr<hw::AudioClip>& sound = doorStatus ? doorCloseSound : doorOpenSound;
    StartRoutine(MoveDoor(doorStatus ? doorClosed : doorOpen));
    if (sound) hw::AudioSource::PlayClipAtPoint(sound, transform().position());
}

hw::Routine Door::MoveDoor(hw::Quaternion target) {
    // Each frame covers a fraction of the remaining angle, so the door slows as it arrives: with a
    // fraction of 0.1, 90 degrees left become 81, then 72.9. The 0.5 degree tolerance ends this
    // approach, and the door rests where the loop leaves it.
    while (hw::Quaternion::Angle(transform().localRotation(), target) > 0.5f) {
        transform().SetLocalRotation(hw::Quaternion::Slerp(transform().localRotation(), target,
                                                           hw::Time::deltaTime() * speed));
        co_await hw::NextFrame();
    }
    doorStatus = !doorStatus;
}

HW_REGISTER_COMPONENT(Door) {
    t.Field("rotationOrientation", &Door::rotationOrientation);
    t.Field("doorOpenAngle", &Door::doorOpenAngle);
    t.Field("doorClosedAngle", &Door::doorClosedAngle);
    t.Field("speed", &Door::speed);
    t.Field("doorOpenSound", &Door::doorOpenSound);
    t.Field("doorCloseSound", &Door::doorCloseSound);
    t.Field("playerInRange", &Door::playerInRange);
}

}  // namespace ward
