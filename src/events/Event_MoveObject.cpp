/*
 * Reduces the ticked direction flags to one unit vector at the start and, when fired, applies it
 * to the target as a relative force scaled by _MovePower. Flags changed after the start have no
 * effect, because Action uses the stored vector.
 */
#include "events/Event_MoveObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace ward {

void Event_MoveObject::Start() {
    const std::pair<bool, hw::Vector3> picks[] = {{selectDirection.forward, hw::Vector3(0, 0, 1)},
                                                  {selectDirection.back, hw::Vector3(0, 0, -1)},
                                                  {selectDirection.left, hw::Vector3(-1, 0, 0)},
                                                  {selectDirection.right, hw::Vector3(1, 0, 0)},
                                                  {selectDirection.up, hw::Vector3(0, 1, 0)},
                                                  {selectDirection.down, hw::Vector3(0, -1, 0)}};
    _Direction = hw::Vector3();
    // Each ticked entry overwrites the one before it: forward and up together give (0, 1, 0), not
    // a diagonal.
    for (const auto& [ticked, way] : picks)
        if (ticked) _Direction = way;
}

void Event_MoveObject::Action() {
    if (!_SceneObject) return;
    hw::Rigidbody* body = _SceneObject->GetComponent<hw::Rigidbody>();
    // Added only on firing, so a target without a body stays without one until its first push.
    if (!body) body = &_SceneObject->AddComponent<hw::Rigidbody>();
    body->AddRelativeForce(_Direction * _MovePower);
}

HW_REGISTER_COMPONENT(Event_MoveObject) {
    t.Field("_MovePower", &Event_MoveObject::_MovePower);
    t.Field("_SceneObject", &Event_MoveObject::_SceneObject);
    t.Field("selectDirection", &Event_MoveObject::selectDirection);
    t.Operation("Action", &Event_MoveObject::Action);
}

}  // namespace ward
