#pragma once
#include <vector>

#include "platform/core/Ref.h"

namespace hw {
class GameObject;
}

namespace ward {

class Event_Animation;
class Event_Audio;
class Event_Door;
class Event_SceneObject;
class Event_MoveObject;
class Event_SpawnAmmo;
class Event_Teleport;

// The event actions on one scene object, fired kind by kind in a fixed order: animation,
// audio, door, scene object switch, move object, ammunition, teleport. Eventers and
// interactables both fire the actions that sit beside them.
class EventActions {
public:
    // An eventer fires every kind, ammunition boxes too, but only its first teleport.
    static EventActions OfEventer(const hw::GameObject& object);
    // An interactable fires every teleport beside it and no ammunition box.
    static EventActions OfInteractable(const hw::GameObject& object);

    void FireAll() const;
    // True while a teleport among them is still under way.
    bool TeleportActive() const;

private:
    void CollectCommonKinds(const hw::GameObject& object);

    std::vector<hw::Ref<Event_Animation>> animations_;
    std::vector<hw::Ref<Event_Audio>> audios_;
    std::vector<hw::Ref<Event_Door>> doors_;
    std::vector<hw::Ref<Event_SceneObject>> sceneObjects_;
    std::vector<hw::Ref<Event_MoveObject>> moveObjects_;
    std::vector<hw::Ref<Event_SpawnAmmo>> ammo_;
    std::vector<hw::Ref<Event_Teleport>> teleports_;
};

}  // namespace ward
