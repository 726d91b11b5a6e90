#include "events/Event_Door.h"

#include "interaction/objDoor.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

// A door already in the wanted state is left alone, without a sound.
void Event_Door::Action() {
    if (!_Door) return;
    if (!_Lock) _Door->UnlockDoor();
    if (_Door->doorStatus != 0 && !_Open)
        _Door->Action2();
    else if (_Door->doorStatus == 0 && _Open)
        _Door->OpenDoorManual();
    if (_Lock) _Door->LockDoor();
}

HW_REGISTER_COMPONENT(Event_Door) {
    t.Field("_Door", &Event_Door::_Door);
    t.Field("_Open", &Event_Door::_Open);
    t.Field("_Lock", &Event_Door::_Lock);
    t.Operation("Action", &Event_Door::Action);
}

}  // namespace ward
