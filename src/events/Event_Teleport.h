#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class Transform;
}

namespace ward {

class Player;

// Sends the player to a point behind closed eyes, and back after `Timer` seconds if set.
class Event_Teleport : public hw::Behaviour {
public:
    hw::Ref<hw::Transform> _TargetTransform;
    bool _StaticY = false;
    float Timer = 0;  // 0 or less: no return
    bool _Active = false;

    void Start() override;
    void Action();

private:
    hw::Routine Teleport();
    void CloseEyes();
    void OpenEyes();

    hw::Ref<hw::Transform> _PlayerTransform;
    hw::Vector3 _OriginalPosition;
    hw::Ref<Player> _Player;
};

}  // namespace ward
