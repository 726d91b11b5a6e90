#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class Animator;
class Renderer;
}  // namespace hw

namespace ward {

class Arm;

// The left hand: rises in its pushing pose while the view rests on something usable and
// sinks out of sight when it leaves. Its arm always follows the camera at full rate.
class LeftHand : public hw::Behaviour {
public:
    hw::Ref<hw::Animator> _Animator;
    hw::Ref<hw::Renderer> _Renderer;
    hw::Vector3 _OriginalPosition;
    hw::Vector3 _HiddenPosition;
    hw::Vector3 _TargetPosition;
    hw::RoutineHandle HideHandRoutine;
    hw::Ref<Arm> _LefttArm;
    float speed = 9;
    float origspeed = 0;
    float slowspeed = 0;

    void Start() override;
    void FixedUpdate() override;

    void Animation_Push();
    void Animation_Grab();
    void Animation_Look();
    void Animation_Show();
    void Animation_Press();
    void Animation_Hold();
    void Animation_Idle();
    void Animation_Reload();
    void Animation_Shoot();

    void ShowHand();
    void HideHand();

private:
    hw::Routine HideHandCoroutine();
};

}  // namespace ward
