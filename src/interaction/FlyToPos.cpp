/*
 * Records the endpoints, start time and duration when a flight begins, then steps it in
 * FixedUpdate until the shared calculation reports it done. Each pose comes from the elapsed time,
 * not from the previous pose, so starting again simply replaces the record and sets off from where
 * the object is now. Stop leaves the object where the last step put it.
 */
#include "interaction/FlyToPos.h"

#include "interaction/Flight.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void FlyToPos::Action(bool useLocal) {
    CustomAction(useLocal, _TargetPosition, _TargetRotation, _Speed);
}

void FlyToPos::CustomAction(bool useLocal, hw::Vector3 _CustomTargetPosition,
                            hw::Vector3 _CustomTargetRotation, float _CustomSpeed) {
    _isLerping = true;
    // Kept for the whole flight, because the start, the target and each step must be in the same
    // space, local or world.
    Local = useLocal;
    lerpSpeed = _CustomSpeed;
    _timeStartedLerping = static_cast<float>(hw::Time::time());
    hw::Transform& t = transform();
    _startPosition = Local ? t.localPosition() : t.position();
    _startRotation = Local ? t.localEulerAngles() : t.eulerAngles();
    _endPosition = _CustomTargetPosition;
    _endRotation = _CustomTargetRotation;
    // Four units at speed 2 take 2 seconds. The turn shares this duration, so with no distance to
    // cover the new orientation is applied in a single step.
    timeTakenDuringLerp = hw::Vector3::Distance(_startPosition, _endPosition) / lerpSpeed;
}

void FlyToPos::Stop() {
    _isLerping = false;
}

void FlyToPos::FixedUpdate() {
    if (!_isLerping) return;
    const Flight::Pose pose = Flight::At({_startPosition, _endPosition, _startRotation,
                                          _endRotation, _timeStartedLerping, timeTakenDuringLerp});
    hw::Transform& t = transform();
    if (Local) {
        t.SetLocalPosition(pose.position);
        t.SetLocalEulerAngles(pose.eulerAngles);
    } else {
        t.SetPosition(pose.position);
        t.SetEulerAngles(pose.eulerAngles);
    }
    // Cleared only after the pose is written, so the final step is still applied.
    if (pose.done) _isLerping = false;
}

HW_REGISTER_COMPONENT(FlyToPos) {
    t.Field("_isLerping", &FlyToPos::_isLerping);
    t.Field("_Speed", &FlyToPos::_Speed);
    t.Field("_TargetPosition", &FlyToPos::_TargetPosition);
    t.Field("_TargetRotation", &FlyToPos::_TargetRotation);
    t.Operation("Action", &FlyToPos::Action);
    t.Operation("Stop", &FlyToPos::Stop);
}

}  // namespace ward
