/*
 * Checks an event's conditions and fires it once. The presence and look components set the
 * condition flags and call Action; when everything holds, DoIt invokes the configured event list,
 * then the collected actions, and starts the routine that retires the object. Start has to run
 * first, since it finds the Management component and collects the actions.
 */
#include "events/Eventer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "progression/Management.h"

namespace ward {

void Eventer::Start() {
    hw::GameObject* management = hw::GameObject::Find("Management");
    myMan = management ? management->GetComponent<Management>() : nullptr;
    if (!myMan) {
        hw::Log::Info("Component Missing!");
        world().Destroy(gameObject());
        return;
    }
    _AudioSource = GetComponent<hw::AudioSource>();
    _EventActions = EventActions::OfEventer(gameObject());
}

void Eventer::Action() {
    // A condition that is not in use counts as met, so with neither in use only the stage and the
    // activated flag can hold the event back.
    const bool presence = _UseCollision ? _Collision : true;
    const bool look = _UseRaycast ? _Raycast : true;
    if (!presence || !look || activated) return;
    // With atStage 3 the event fires only at stage 3 and can move the story to 4. At 0 or below
    // the stage is not checked and goToNextStage is ignored.
    if (atStage > 0) {
        if (!myMan || myMan->Stage != atStage) return;
        // The story moves on before any of this event's actions run.
        if (goToNextStage) myMan->GoToStage(atStage + 1);
    }
    DoIt();
}

void Eventer::DoIt() {
    hw::Log::Info("Event called " + gameObject().name() + " Activated");
    // Set before anything is invoked, so an action that calls back into Action does not fire the
    // event again.
    activated = true;
    _Action.Invoke();
    _EventActions.FireAll();
    // Started last, so that its checks see the sound and teleports just fired.
    StartRoutine(Destroy());
}

hw::Routine Eventer::Destroy() {
    // Both live on this object, so they outlive the routine.
    if (_AudioSource && _AudioSource->isPlaying())
        co_await hw::Until([&] { return !_AudioSource || !_AudioSource->isPlaying(); });
    if (_EventActions.TeleportActive())
        co_await hw::Until([&] { return !_EventActions.TeleportActive(); });
    // Switching the object off ends this routine too.
    gameObject().SetActive(false);
}

HW_REGISTER_COMPONENT(Eventer) {
    t.Field("atStage", &Eventer::atStage);
    t.Field("goToNextStage", &Eventer::goToNextStage);
    t.Field("_Action", &Eventer::_Action);
    t.Field("activated", &Eventer::activated);
    t.Field("_UseRaycast", &Eventer::_UseRaycast);
    t.Field("_Raycast", &Eventer::_Raycast);
    t.Field("_UseCollision", &Eventer::_UseCollision);
    t.Field("_Collision", &Eventer::_Collision);
    t.Operation("Action", &Eventer::Action);
}

}  // namespace ward
