#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"

namespace hw {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace hw

namespace ward {

enum class rotOrient { Y_Axis_Up = 0, Z_Axis_Up = 1 };

// A hinged door that swings open to the side away from the player, eased exponentially;
// a walk-through door closes by itself once the player is 1.7 m away.
class objDoor : public hw::Behaviour {
public:
    rotOrient rotationOrientation = rotOrient::Y_Axis_Up;
    float doorOpenAngle = 0;
    float doorOpenAngle2 = 0;
    float doorClosedAngle = 0;
    float speed = 7;
    std::shared_ptr<hw::AudioClip> doorOpenSound;
    std::shared_ptr<hw::AudioClip> doorOpenSound2;
    std::shared_ptr<hw::AudioClip> doorCloseSound;
    std::shared_ptr<hw::AudioClip> doorCloseSound2;
    hw::Ref<hw::AudioSource> audSource;
    hw::Quaternion doorOpen = hw::Quaternion::identity();
    hw::Quaternion doorOpen2 = hw::Quaternion::identity();
    hw::Quaternion doorClosed = hw::Quaternion::identity();
    int doorStatus = 0;  // 0 closed, 1 open to doorOpen, 2 open to doorOpen2
    bool moving = false;
    hw::Ref<hw::GameObject> _GoPlayer;
    hw::RoutineHandle moveRoutine;
    hw::RoutineHandle closeDoorAutoRoutine;
    int direct = 0;  // facing class 1..4
    bool invertDoorOpen = false;
    bool onCollision = false;
    bool _OnlyOneWay = false;

    void Start() override;

    void Action();
    void OpenDoorManual();
    void Action2();
    void UnlockDoor();
    void LockDoor();

private:
    void StopBoth();
    void Swing(hw::Quaternion target, bool closeAuto);
    bool PlayerInFront() const;
    hw::Routine moveDoor(hw::Quaternion target, float newSpeed, bool closeAuto);
    hw::Routine closeDoorAuto();
};

}  // namespace ward

namespace hw {
template <>
struct EnumNames<ward::rotOrient> {
    static constexpr std::pair<ward::rotOrient, const char*> values[] = {
        {ward::rotOrient::Y_Axis_Up, "Y_Axis_Up"}, {ward::rotOrient::Z_Axis_Up, "Z_Axis_Up"}};
};
}  // namespace hw
