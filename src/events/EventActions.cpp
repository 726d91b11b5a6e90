/*
 * Collects references to the event components on one object and fires them on demand. Both
 * factories share the collection of the common kinds and differ in how they fill the ammunition
 * and teleport lists. The lists are a snapshot: components added to the object later are not in
 * them. TeleportActive lets a caller wait for teleports that FireAll has started.
 */
#include "events/EventActions.h"

#include "events/Event_Animation.h"
#include "events/Event_Audio.h"
#include "events/Event_Door.h"
#include "events/Event_MoveObject.h"
#include "events/Event_SceneObject.h"
#include "events/Event_SpawnAmmo.h"
#include "events/Event_Teleport.h"
#include "platform/core/GameObject.h"

namespace ward {

namespace {
// Empty references are skipped, so the lists need no tidying before they are fired.
template <class T>
void FireEach(const std::vector<hw::Ref<T>>& actions) {
    for (const hw::Ref<T>& action : actions)
        if (action) action->Action();
}
}  // namespace

EventActions EventActions::OfEventer(const hw::GameObject& object) {
    EventActions actions;
    actions.CollectCommonKinds(object);
    actions.ammo_ = object.ComponentRefs<Event_SpawnAmmo>();
    if (Event_Teleport* first = object.GetComponent<Event_Teleport>())
        actions.teleports_.emplace_back(first);
    return actions;
}

EventActions EventActions::OfInteractable(const hw::GameObject& object) {
    EventActions actions;
    actions.CollectCommonKinds(object);
    actions.teleports_ = object.ComponentRefs<Event_Teleport>();
    return actions;
}

void EventActions::CollectCommonKinds(const hw::GameObject& object) {
    animations_ = object.ComponentRefs<Event_Animation>();
    audios_ = object.ComponentRefs<Event_Audio>();
    doors_ = object.ComponentRefs<Event_Door>();
    sceneObjects_ = object.ComponentRefs<Event_SceneObject>();
    moveObjects_ = object.ComponentRefs<Event_MoveObject>();
}

void EventActions::FireAll() const {
    FireEach(animations_);
    FireEach(audios_);
    FireEach(doors_);
    FireEach(sceneObjects_);
    FireEach(moveObjects_);
    // Empty for an interactable, whose factory leaves this list unfilled.
    FireEach(ammo_);
    FireEach(teleports_);
}

// Reads each teleport's flag at the time of the call, so it can be polled until the last one has
// finished.
bool EventActions::TeleportActive() const {
    for (const hw::Ref<Event_Teleport>& teleport : teleports_)
        if (teleport && teleport->_Active) return true;
    return false;
}

}  // namespace ward
