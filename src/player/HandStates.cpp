#include "player/HandStates.h"

#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"

namespace ward {

namespace {
constexpr float kShootFade = 0.001f;
}

void HandStates::CrossFade(hw::Animator* animator, const char* state, float seconds) {
    if (animator) animator->CrossFade(state, seconds);
}

void HandStates::Shoot(hw::Animator* animator) {
    static const char* const kShots[] = {"Hand_Shoot1", "Hand_Shoot2", "Hand_Shoot3"};
    const int pick = hw::Random::Range(0, 3);
    if (animator) animator->CrossFade(kShots[pick], kShootFade, true);
}

void HandStates::Follow(hw::Transform& hand, hw::Vector3 target, float speed) {
    const float t = hw::Mathf::Clamp01(hw::Time::fixedDeltaTime() * speed);
    hand.SetLocalPosition(hw::Vector3::Slerp(hand.localPosition(), target, t));
}

void HandStates::Show(hw::Renderer* renderer, bool shown) {
    if (renderer) renderer->SetEnabled(shown);
}

}  // namespace ward
