#include "events/Eventer.h"

#include "events/Event_Animation.h"
#include "events/Event_Audio.h"
#include "events/Event_Door.h"
#include "events/Event_MoveObject.h"
#include "events/Event_SceneObject.h"
#include "events/Event_SpawnAmmo.h"
#include "events/Event_Teleport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "progression/Management.h"

namespace ward {

namespace {
template <class T>
std::vector<hw::Ref<T>> Collect(const hw::GameObject& object) {
    std::vector<hw::Ref<T>> found;
    for (T* action : object.GetComponents<T>()) found.emplace_back(action);
    return found;
}

template <class T>
void FireAll(const std::vector<hw::Ref<T>>& actions) {
    for (const hw::Ref<T>& action : actions)
        if (action) action->Action();
}
}  // namespace

void Eventer::Start() {
    hw::GameObject* management = hw::GameObject::Find("Management");
    myMan = management ? management->GetComponent<Management>() : nullptr;
    if (!myMan) {
        hw::Log::Info("Component Missing!");
        world().Destroy(gameObject());
        return;
    }
    _AudioSource = GetComponent<hw::AudioSource>();
    _Event_Animations = Collect<Event_Animation>(gameObject());
    _Event_Audios = Collect<Event_Audio>(gameObject());
    _Event_Doors = Collect<Event_Door>(gameObject());
    _Event_SceneObjects = Collect<Event_SceneObject>(gameObject());
    _Event_MoveObjects = Collect<Event_MoveObject>(gameObject());
    _Event_Ammo = Collect<Event_SpawnAmmo>(gameObject());
    _Event_Teleport = GetComponent<Event_Teleport>();
}

void Eventer::Action() {
    const bool presence = _UseCollision ? _Collision : true;
    const bool look = _UseRaycast ? _Raycast : true;
    if (!presence || !look || activated) return;
    if (atStage > 0) {
        if (!myMan || myMan->Stage != atStage) return;
        // The story moves on before any of this event's actions run.
        if (goToNextStage) myMan->GoToStage(atStage + 1);
    }
    DoIt();
}

void Eventer::DoIt() {
    hw::Log::Info("Event called " + gameObject().name() + " Activated");
    activated = true;
    _Action.Invoke();
    FireAll(_Event_Animations);
    FireAll(_Event_Audios);
    FireAll(_Event_Doors);
    FireAll(_Event_SceneObjects);
    FireAll(_Event_MoveObjects);
    FireAll(_Event_Ammo);
    if (_Event_Teleport) _Event_Teleport->Action();
    StartRoutine(Destroy());
}

hw::Routine Eventer::Destroy() {
    // Both live on this object, so they outlive the routine.
    if (_AudioSource && _AudioSource->isPlaying())
        co_await hw::Until([&] { return !_AudioSource || !_AudioSource->isPlaying(); });
    if (_Event_Teleport && _Event_Teleport->_Active)
        co_await hw::Until([&] { return !_Event_Teleport || !_Event_Teleport->_Active; });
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
