/*
 * Advances the animators and clip players that signed in, once per animation step. All animators
 * go before the players, so where both drive the same value the player's is written last.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace hw {

HW_EAGER_MODULE(AnimationSystem);

namespace {
template <class T>
void SignIn(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(item);
}

// Advances each live, enabled one; the list may grow while it runs.
template <class T>
void AdvanceAll(std::vector<Ref<T>>& list, float dt) {
    // Dead entries go before the loop, so no index shifts during it. The loop uses indexes because
    // an Advance may register components and reallocate the list; those newcomers are still
    // advanced this frame.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (size_t i = 0; i < list.size(); ++i)
        if (T* t = list[i].get(); t && t->isActiveAndEnabled()) t->Advance(dt);
}
}  // namespace

void AnimationSystem::Register(Animator& animator) {
    SignIn(animators_, animator);
}
void AnimationSystem::Register(AnimationPlayer& player) {
    SignIn(players_, player);
}

void AnimationSystem::AnimationStep() {
    const float dt = world().time().deltaTime();
    AdvanceAll(animators_, dt);
    AdvanceAll(players_, dt);
}

}  // namespace hw
