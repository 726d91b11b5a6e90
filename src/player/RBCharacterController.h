#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class CharacterCapsule;
}

namespace ward {

// Moves the player's capsule from a two-axis input (x sideways, y forward) relative to
// where the camera looks, under a speed cap that switches or fades between walking and
// running; a constant downward push stands in for gravity. Rides "PlayerPlatform" volumes.
class RBCharacterController : public hw::Behaviour {
public:
    bool active = true;
    float _acceleration = 5.0f;
    float _maxSpeed = 2.9f;
    float _addMaxSpeedRun = 0.7f;
    float _walkSpeed = 0.0f;
    float _runSpeed = 0.0f;
    float _actMaxSpeed = 0.0f;
    float GroundDistance = 0.2f;
    int Ground = 0;  // layer mask
    hw::Ref<hw::CharacterCapsule> _CC;
    hw::Vector3 _MoveInput;
    bool _isGrounded = true;
    hw::Vector3 _GroundCheckPosition;
    float _Gravity = -200.0f;
    bool _onPlatform = false;
    hw::RoutineHandle FadeSpeedRoutine;
    bool _dampXMovement = false;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;

    void Move(hw::Vector3 _NewInput) { _MoveInput = _NewInput; }
    void SetSpeed(float NewSpeed);
    void RunSpeed();
    void WalkSpeed();
    // Towards the walking cap (true) or the running cap (false) over `aTime` seconds.
    void FadeToSpeed(bool walkSpeed, float aTime);
    hw::Routine FadeSpeed(float aValue, float aTime);
    void Enable() { active = true; }
    void Disable() { active = false; }

private:
    void PlaceGroundCheck();
    void CheckGround();
};

}  // namespace ward
