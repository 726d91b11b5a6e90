#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class Eventer;

// The presence condition of the eventer above: the player inside this trigger volume.
class EventerCollision : public hw::Behaviour {
public:
    bool _Activated = false;

    void Start() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;

private:
    hw::Ref<Eventer> _Event;
};

}  // namespace ward
