#pragma once
#include "events/Direction.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class GameObject;
}

namespace ward {

// Pushes another object, in its own frame, giving it a falling rigid body if it has none.
class Event_MoveObject : public hw::Behaviour {
public:
    float _MovePower = 0;
    hw::Ref<hw::GameObject> _SceneObject;
    Direction selectDirection;

    void Start() override;
    void Action();
    hw::Vector3 direction() const { return _Direction; }

private:
    hw::Vector3 _Direction;
};

}  // namespace ward
