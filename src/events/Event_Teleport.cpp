/*
 * Moves the player in a routine timed around closing and opening the eyes. Action starts it only
 * when both transforms are set and no earlier run is under way. _Active goes up before the routine
 * starts and comes down near its end, so it both blocks a second run and tells other code when the
 * teleport is over.
 */
#include "events/Event_Teleport.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "player/Player.h"

namespace ward {

namespace {
constexpr double kEyesTime = 0.1;
}

void Event_Teleport::Start() {
    if (hw::GameObject* player = hw::GameObject::FindWithTag("Playr")) {
        _PlayerTransform = &player->transform();
        _Player = player->GetComponent<Player>();
    }
}

void Event_Teleport::Action() {
    if (!_PlayerTransform || !_TargetTransform || _Active) return;
    _Active = true;
    StartRoutine(Teleport());
}

void Event_Teleport::CloseEyes() {
    if (_Player) _Player->CloseEyesFast();
}

void Event_Teleport::OpenEyes() {
    if (_Player) _Player->OpenEyesFast();
}

hw::Routine Event_Teleport::Teleport() {
    // The destination is fixed before the wait, so with _StaticY the height kept is the player's
    // when the routine began.
    hw::Vector3 to = _TargetTransform->position();
    if (_StaticY) to.y = _PlayerTransform->position().y;
    CloseEyes();
    co_await hw::Wait(kEyesTime);
    // Taken after the wait, right before the move, so the return leads to where the player stood
    // at that moment.
    _OriginalPosition = _PlayerTransform->position();
    _PlayerTransform->SetPosition(to);
    OpenEyes();
    co_await hw::Wait(kEyesTime);
    // With a Timer of 5 the run lasts about 5.4 seconds, four eye waits of 0.1 and the stay;
    // without a return it is about 0.2.
    if (Timer > 0) {
        co_await hw::Wait(Timer);
        CloseEyes();
        co_await hw::Wait(kEyesTime);
        _PlayerTransform->SetPosition(_OriginalPosition);
        OpenEyes();
        co_await hw::Wait(kEyesTime);
        _Active = false;
        co_return;
    }
    _Active = false;
    co_await hw::NextFrame();
}

HW_REGISTER_COMPONENT(Event_Teleport) {
    t.Field("_TargetTransform", &Event_Teleport::_TargetTransform);
    t.Field("_StaticY", &Event_Teleport::_StaticY);
    t.Field("Timer", &Event_Teleport::Timer);
    t.Field("_Active", &Event_Teleport::_Active);
    t.Operation("Action", &Event_Teleport::Action);
}

}  // namespace ward
