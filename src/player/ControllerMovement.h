#pragma once
#include "platform/core/Behaviour.h"
#include "player/ControllerMapping.h"

namespace ward {

// Keyboard or gamepad locomotion (developer mode and VR with a gamepad): axes or four
// direction buttons, and a run button. In gamepad mode the player copies the mapping in
// from the settings.
class ControllerMovement : public hw::Behaviour, public ControllerMapping {
public:
    bool useAxis = false;
};

}  // namespace ward
