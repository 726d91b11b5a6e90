#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/input/KeyCode.h"

namespace ward {

// Keyboard or gamepad locomotion (developer mode and VR with a gamepad): axes or four
// direction buttons, and a run button. In gamepad mode the player copies the mapping in
// from the settings.
class ControllerMovement : public hw::Behaviour {
public:
    std::string xAxis;
    std::string yAxis;
    bool xAxisInv = false;
    bool yAxisInv = false;
    hw::KeyCode btnFire1 = hw::KeyCode::None;
    hw::KeyCode btnFire2 = hw::KeyCode::None;
    hw::KeyCode btnUp = hw::KeyCode::None;
    hw::KeyCode btnDown = hw::KeyCode::None;
    hw::KeyCode btnLeft = hw::KeyCode::None;
    hw::KeyCode btnRight = hw::KeyCode::None;
    bool useAxis = false;
};

}  // namespace ward
