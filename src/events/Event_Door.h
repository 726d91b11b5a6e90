#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class objDoor;

// Brings a door to the wanted state, unlocking it first or locking it after.
class Event_Door : public hw::Behaviour {
public:
    hw::Ref<objDoor> _Door;
    bool _Open = false;
    bool _Lock = false;

    void Action();
};

}  // namespace ward
