/*
 * Turns a hand state into an animation and slides a hand towards a target, through static helpers
 * that keep no state between calls. A state picks a row of kStates, which gives the animator's
 * state name and the fade time for the right or left hand. A null animator or renderer is passed
 * over.
 */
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

struct StateFade {
    const char* name;
    float right, left;  // seconds
};
// By HandState.
constexpr StateFade kStates[] = {{"Hand_Push", 0.04f, 0.04f},  {"Hand_Grab", 0.03f, 0.03f},
                                 {"Hand_Look", 0.03f, 0.03f},  {"Hand_Show", 0.03f, 0.03f},
                                 {"Hand_Press", 0.03f, 0.03f}, {"Hand_Hold", 0.1f, 0.1f},
                                 {"Hand_Idle", 0.04f, 0.04f},  {"Hand_Reload", 0.005f, 0.03f}};

// The enum value is the row number and is not checked, so kStates must keep the order of
// HandState: Reload is 7 and finds Hand_Reload.
const StateFade& Of(HandState state) {
    return kStates[static_cast<int>(state)];
}
}  // namespace

const char* HandStates::Name(HandState state) {
    return Of(state).name;
}

float HandStates::FadeTime(HandState state, Hand hand) {
    return hand == Hand::Right ? Of(state).right : Of(state).left;
}

void HandStates::CrossFade(hw::Animator* animator, HandState state, Hand hand) {
    if (animator) animator->CrossFade(Name(state), FadeTime(state, hand));
}

void HandStates::Shoot(hw::Animator* animator) {
    static const char* const kShots[] = {"Hand_Shoot1", "Hand_Shoot2", "Hand_Shoot3"};
    const int pick = hw::Random::Range(0, 3);
    if (animator) animator->CrossFade(kShots[pick], kShootFade, true);
}

// Each step covers a share of the remaining way: at speed 9 and a step of 0.02 s, t is 0.18. The
// slide therefore slows down near the target, and Arrived accepts a distance of 0.02 instead of
// waiting for an exact match.
void HandStates::Follow(hw::Transform& hand, hw::Vector3 target, float speed) {
    const float t = hw::Mathf::Clamp01(hw::Time::fixedDeltaTime() * speed);
    hand.SetLocalPosition(hw::Vector3::Slerp(hand.localPosition(), target, t));
}

bool HandStates::Arrived(const hw::Transform& hand, hw::Vector3 target) {
    return hw::Vector3::Distance(hand.localPosition(), target) <= 0.02f;
}

void HandStates::Show(hw::Renderer* renderer, bool shown) {
    if (renderer) renderer->SetEnabled(shown);
}

}  // namespace ward
