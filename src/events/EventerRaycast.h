#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class Eventer;

// The look condition of the eventer above: the view centre rests on this marker.
class EventerRaycast : public hw::Behaviour {
public:
    bool _Activated = false;

    void Start() override;
    void Activate();
    void Deactivate();

private:
    hw::Ref<Eventer> _Event;
};

}  // namespace ward
