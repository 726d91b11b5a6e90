#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace ward {

// A button in the level that fires its own event list when used.
class objSpriteBtn : public hw::Behaviour {
public:
    hw::EventList myEvent;

    void Action();
};

}  // namespace ward
