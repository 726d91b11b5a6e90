#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class AudioClip;
class AudioSource;
class Transform;
struct Collision;
}  // namespace hw

namespace ward {

// A drawer whose first child slides out of its cabinet and back, eased exponentially; a
// player in its way stops the slide.
class objDrawer : public hw::Behaviour {
public:
    bool _State = false;  // open
    float _OpenDistance = 0.6f;
    float speed = 7;
    std::shared_ptr<hw::AudioClip> doorOpenSound;
    std::shared_ptr<hw::AudioClip> doorOpenSound2;
    std::shared_ptr<hw::AudioClip> doorCloseSound;
    std::shared_ptr<hw::AudioClip> doorCloseSound2;
    hw::Ref<hw::AudioSource> audSource;
    bool _Moving = false;
    hw::RoutineHandle _MoveRoutine;
    hw::Vector3 _OpenPosition;
    hw::Vector3 _ClosedPosition;
    hw::Ref<hw::Transform> _DrawerModel;

    void Start() override;
    void OnCollisionEnter(const hw::Collision& collision) override;

    void Action();
    void UnlockDrawer();
    void LockDrawer();

private:
    hw::Routine MoveDrawer(hw::Vector3 _NextPosition);
};

}  // namespace ward
