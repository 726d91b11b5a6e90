#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class Interactions;
class RBCharacterController;

// Gaze locomotion of the phone-in-viewer VR modes: tilting the head down walks forward.
// Pitch 15..35° is the walking band, 35..70° the running band; at or beyond either end
// the walk stops. The cap starts at 0 and is set only by crossing from one band into the
// other, so a walk begins once the gaze has first reached the running band.
class VRMovement : public hw::Behaviour {
public:
    static constexpr int MinRunAngle = 70;
    static constexpr int MinWalkAngle = 35;
    static constexpr int MaxWalkAngle = 15;
    static constexpr float kFadeTime = 0.8f;

    bool _Walkmode = true;
    bool allowMovement = true;
    hw::Ref<RBCharacterController> _RBCC;
    hw::Ref<Interactions> _Interactions;
    bool moveForward = false;
    bool UseTouchButton = false;  // when true the gaze angle does not start or stop walking

    void Start() override;
    void Update() override;

    void SetMove(bool newState);
    void AllowMovement(bool status) { allowMovement = status; }
    void Action();

private:
    void Move(bool forward);
};

}  // namespace ward
