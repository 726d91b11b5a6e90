#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace ward {

// Slides its object between its start and a target local position in a given time,
// stepped every frame. Slides do not cancel each other: the later write of a frame wins.
class MoveTo : public hw::Behaviour {
public:
    hw::Vector3 _TargetPosition;
    float time = 1;
    hw::Vector3 _OriginalPosition;

    void Start() override;

    void MoveToTargetPosition();
    void MoveToOriginalPosition();
    void SetPosition(hw::Vector3 _NextPosition);

private:
    hw::Routine MoveToPosition(hw::Vector3 _NextPosition, float aTime);
};

}  // namespace ward
