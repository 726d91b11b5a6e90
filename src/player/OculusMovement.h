#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace ward {

class Player;
class RBCharacterController;

// Headset locomotion: a finger resting on the touchpad walks; a click at its left or right
// edge turns the view 45°, in its lower half turns it round, in its upper middle toggles
// running. A turn is a 0.1 s blink with an instant snap, and the pad is ignored meanwhile.
class OculusMovement : public hw::Behaviour {
public:
    static constexpr float kEdge = 0.55f;  // |x| beyond which a click turns
    static constexpr float kFadeTime = 0.4f;

    hw::Vector3 moveDirection;
    hw::Ref<RBCharacterController> _RBCC;
    hw::Ref<Player> _Player;
    bool active = true;
    bool _isRunning = false;
    bool wait = false;  // a turn is in progress
    bool _isMoving = false;
    hw::RoutineHandle StopMovingRoutine;
    hw::RoutineHandle WaitStopDirRoutine;

    void Start() override;
    void Update() override;

    void TurnLeft();
    void TurnRight();
    void TurnBackwards();
    void StopMoving();

private:
    void ReadPad();
    hw::Routine Turn(float degrees);
    hw::Routine WaitStopMoving();
    hw::Routine WaitStopDir();
};

}  // namespace ward
