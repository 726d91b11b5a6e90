#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace ward {

// Rolls its object with the device's sideways tilt: the smoothed change of acceleration
// since the start, scaled and clamped to ±1°, is added about the object's own z every frame.
class AccelerometerVRCam : public hw::Behaviour {
public:
    float smooth = 0.4f;
    float newRotation = 0;
    float sensitivity = 6;
    hw::Vector3 currentAcceleration;
    hw::Vector3 initialAcceleration;

    void Start() override;
    void Update() override;
};

}  // namespace ward
