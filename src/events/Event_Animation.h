#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class AnimationClip;
class AnimationPlayer;
class GameObject;
}  // namespace hw

namespace ward {

// Plays one clip on another object's clip player when fired.
class Event_Animation : public hw::Behaviour {
public:
    hw::Ref<hw::GameObject> _AnimationObject;
    std::shared_ptr<hw::AnimationClip> _AnimationClip;

    void Start() override;
    void Action();

private:
    hw::Ref<hw::AnimationPlayer> _Animation;
};

}  // namespace ward
