#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioSource;
}

namespace ward {

class Management;
class Event_Animation;
class Event_Audio;
class Event_Door;
class Event_SceneObject;
class Event_MoveObject;
class Event_SpawnAmmo;
class Event_Teleport;

// A scripted event: fires its object's event actions once when its conditions (presence,
// look, stage) hold, then waits for its sound and teleport and switches its object off.
class Eventer : public hw::Behaviour {
public:
    int atStage = 0;  // > 0: fires only at that stage
    bool goToNextStage = false;
    hw::EventList _Action;
    bool activated = false;
    bool _UseRaycast = false;
    bool _Raycast = false;
    bool _UseCollision = false;
    bool _Collision = false;

    void Start() override;
    // Fires if every condition in use holds.
    void Action();

private:
    void DoIt();
    hw::Routine Destroy();

    hw::Ref<Management> myMan;
    hw::Ref<hw::AudioSource> _AudioSource;
    std::vector<hw::Ref<Event_Animation>> _Event_Animations;
    std::vector<hw::Ref<Event_Audio>> _Event_Audios;
    std::vector<hw::Ref<Event_Door>> _Event_Doors;
    std::vector<hw::Ref<Event_SceneObject>> _Event_SceneObjects;
    std::vector<hw::Ref<Event_MoveObject>> _Event_MoveObjects;
    std::vector<hw::Ref<Event_SpawnAmmo>> _Event_Ammo;
    hw::Ref<Event_Teleport> _Event_Teleport;
};

}  // namespace ward
