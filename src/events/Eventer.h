#pragma once
#include <vector>

#include "events/EventActions.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioSource;
}

namespace ward {

class Management;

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
    EventActions _EventActions;
};

}  // namespace ward
