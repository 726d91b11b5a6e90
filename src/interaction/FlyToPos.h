#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace ward {

// Flies its object to a position and orientation at constant speed, stepped in the physics
// step (a zero time scale holds it).
class FlyToPos : public hw::Behaviour {
public:
    float _timeStartedLerping = 0;
    float lerpSpeed = 1.7f;
    float timeTakenDuringLerp = 1;
    bool _isLerping = false;
    hw::Vector3 _startPosition;
    hw::Vector3 _endPosition;
    hw::Vector3 _startRotation;
    hw::Vector3 _endRotation;
    float _Speed = 1.7f;
    hw::Vector3 _TargetPosition;
    hw::Vector3 _TargetRotation;
    bool Local = false;

    void FixedUpdate() override;

    void Action(bool useLocal);
    void CustomAction(bool useLocal, hw::Vector3 _CustomTargetPosition,
                      hw::Vector3 _CustomTargetRotation, float _CustomSpeed);
    void Stop();
};

}  // namespace ward
