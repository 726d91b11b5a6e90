#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class GameObject;
}

namespace ward {

// Switches another object on or off when fired.
class Event_SceneObject : public hw::Behaviour {
public:
    bool _State = true;
    hw::Ref<hw::GameObject> _SceneObject;

    void Action();
};

}  // namespace ward
