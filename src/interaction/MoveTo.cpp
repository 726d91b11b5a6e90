/*
 * Slides an object in local space with a routine that takes its starting place when it begins, so
 * a slide begun midway continues from wherever the object is then.
 */
#include "interaction/MoveTo.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void MoveTo::Start() {
    _OriginalPosition = transform().localPosition();
}

void MoveTo::MoveToTargetPosition() {
    StartRoutine(MoveToPosition(_TargetPosition, time));
}

void MoveTo::MoveToOriginalPosition() {
    StartRoutine(MoveToPosition(_OriginalPosition, time));
}

void MoveTo::SetPosition(hw::Vector3 _NextPosition) {
    transform().SetLocalPosition(_NextPosition);
}

hw::Routine MoveTo::MoveToPosition(hw::Vector3 _NextPosition, float aTime) {
    const hw::Vector3 p0 = transform().localPosition();
    // Ends on the last placement before t reaches 1, within one frame's step of the target.
    for (float t = 0; t < 1; t += hw::Time::deltaTime() / aTime) {
        // At a steady 0.25 s per frame and a time of 1, t takes 0, 0.25, 0.5 and 0.75, so the last
        // write lies three quarters of the way along.
        transform().SetLocalPosition(hw::Vector3::Lerp(p0, _NextPosition, t));
        co_await hw::NextFrame();
    }
}

HW_REGISTER_COMPONENT(MoveTo) {
    t.Field("_TargetPosition", &MoveTo::_TargetPosition);
    t.Field("time", &MoveTo::time);
    t.Operation("MoveToTargetPosition", &MoveTo::MoveToTargetPosition);
    t.Operation("MoveToOriginalPosition", &MoveTo::MoveToOriginalPosition);
    t.Operation("SetPosition", &MoveTo::SetPosition);
}

}  // namespace ward
