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

// Plays a clip on some object when its interactable is used, another when it refuses, and
// an idle clip from the start.
class Interactable_Animation : public hw::Behaviour {
public:
    hw::Ref<hw::GameObject> _AnimationObject;
    std::shared_ptr<hw::AnimationClip> _AnimationIdle;
    std::shared_ptr<hw::AnimationClip> _AnimationAction;
    std::shared_ptr<hw::AnimationClip> _AnimationLocked;
    hw::Ref<hw::AnimationPlayer> _Animation;

    void Awake() override;
    void Action();
    void Locked();

private:
    void PlayOrStop(const std::shared_ptr<hw::AnimationClip>& clip);
};

}  // namespace ward
