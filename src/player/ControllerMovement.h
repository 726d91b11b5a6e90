#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "player/ControllerMapping.h"

namespace ward {

class Player;
class RBCharacterController;

// Keyboard or gamepad locomotion (developer mode and VR with a gamepad): axes or four
// direction buttons, and a run button. In gamepad mode the player copies the mapping in
// from the settings.
class ControllerMovement : public hw::Behaviour, public ControllerMapping {
public:
    bool useAxis = false;
    float horizontalAxis = 0;  // this frame's input
    float verticalAxis = 0;
    hw::Vector3 moveDirection;
    hw::Ref<RBCharacterController> _RBCC;
    hw::Ref<Player> _Player;
    bool active = true;

    void Start() override;
    void Update() override;

private:
    void ReadInput();
};

}  // namespace ward
