#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class GameObject;
}

namespace ward {

// Removes a padlock or barrier the moment its interactable unlocks.
class Interactable_UnlockRemove : public hw::Behaviour {
public:
    hw::Ref<hw::GameObject> _SceneObject;

    void Action();
};

}  // namespace ward
