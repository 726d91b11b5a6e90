#pragma once
#include <memory>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"

namespace hw {
class AudioClip;
}

namespace ward {

enum class rotOrient { Y_Axis_Up = 0, Z_Axis_Up = 1 };

// A house door swung with the E key while the player is near it (`playerInRange`, set by
// a `DoorRange` volume).
class Door : public hw::Behaviour {
public:
    rotOrient rotationOrientation = rotOrient::Y_Axis_Up;
    float doorOpenAngle = 90;   // degrees, absolute
    float doorClosedAngle = 0;  // degrees, absolute
    float speed = 10;           // interpolation rate, 1..15
    std::shared_ptr<hw::AudioClip> doorOpenSound;
    std::shared_ptr<hw::AudioClip> doorCloseSound;
    bool playerInRange = false;

    void Start() override;
    void Update() override;

    bool isOpen() const { return doorStatus; }
    hw::Quaternion openRotation() const { return doorOpen; }
    hw::Quaternion closedRotation() const { return doorClosed; }

private:
    // Its state flips only once a swing arrives.
    hw::Routine MoveDoor(hw::Quaternion target);

    hw::Quaternion doorOpen = hw::Quaternion::identity();
    hw::Quaternion doorClosed = hw::Quaternion::identity();
    bool doorStatus = false;
};

}  // namespace ward

namespace hw {
template <class E>
struct EnumNames;
template <>
struct EnumNames<ward::rotOrient> {
    using R = ward::rotOrient;
    static constexpr std::pair<R, const char*> values[] = {{R::Y_Axis_Up, "Y_Axis_Up"},
                                                           {R::Z_Axis_Up, "Z_Axis_Up"}};
};
}  // namespace hw
