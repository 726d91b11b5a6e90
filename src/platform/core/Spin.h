#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace hw {

// Turns its object at a steady rate (degrees per second about each axis).
class Spin : public Behaviour {
public:
    Vector3 degreesPerSecond{0, 45, 0};
    void Update() override;
    void Reverse() { degreesPerSecond = -degreesPerSecond; }
};

}  // namespace hw
