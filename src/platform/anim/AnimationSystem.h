#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldModule.h"

namespace hw {

class Animator;
class AnimationPlayer;

// The animation module: advances every enabled animator and clip player on an active
// object once a frame, in the animation step (after the frame's routines), with the
// frame's scaled time. It runs before the navigation module, which moves the agents with
// the velocities that root motion handed them.
class AnimationSystem : public WorldModule {
public:
    explicit AnimationSystem(World& world) : WorldModule(world) {}
    void AnimationStep() override;

    // Engine-internal: components sign themselves in.
    void Register(Animator& animator);
    void Register(AnimationPlayer& player);

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<AnimationPlayer>> players_;
};

}  // namespace hw
