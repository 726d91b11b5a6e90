#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace hw {

// Switches a target object on and off every `interval` seconds and fires `onToggle` each
// time: a small routine-driven component for blinking signs and test scenes.
class TimedToggle : public Behaviour {
public:
    Ref<GameObject> target;
    float interval = 1.0f;
    int count = 0;  // toggles so far
    EventList onToggle;

    void Start() override;

private:
    Routine Toggle();
};

}  // namespace hw
