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
class Enemy;
class Gun;

// The right hand, which carries the gun: raised when an armed player aims at an enemy,
// sunk out of sight (or, armed, lowered and holding the gun) when the view leaves, with a
// recoil on every shot. Its arm follows the camera loosely while the hand is down.
class RightHand : public hw::Behaviour {
public:
    hw::Ref<hw::Animator> _Animator;
    hw::Ref<hw::Renderer> _Renderer;
    hw::Vector3 _OriginalPosition;
    hw::Vector3 _HiddenPosition;
    hw::Vector3 _TargetPosition;
    hw::RoutineHandle HideHandRoutine;
    hw::Ref<Gun> _Gun;
    hw::Ref<Arm> _RightArm;
    float speed = 9;
    float origspeed = 0;
    float slowspeed = 0;
    bool armed = false;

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
    void AimEnemy();
    bool Shoot(Enemy* _Enemy);
    void AddAmmo(int _Amount);
    void Armed();
    void NotArmed() { armed = false; }

private:
    hw::Routine HideHandCoroutine();
};

}  // namespace ward
