#pragma once
#include <string>

#include "platform/math/Vector3.h"

namespace hw {
class Animator;
class Renderer;
class Transform;
}  // namespace hw

namespace ward {

enum class HandState { Push, Grab, Look, Show, Press, Hold, Idle, Reload };
enum class Hand { Right, Left };

// What both hands do alike: the hand states with each hand's cross-fade time, the recoil,
// the pose following and the renderer switch.

struct HandStates {
    static constexpr double kHideWait = 0.4;

    // The state's name and the hand's cross-fade time into it.
    static const char* Name(HandState state);
    static float FadeTime(HandState state, Hand hand);
    static void CrossFade(hw::Animator* animator, HandState state, Hand hand);
    // One of the three recoils, picked afresh each shot; the same one twice starts over.
    static void Shoot(hw::Animator* animator);
    // One physics step of the slide towards `target`.
    static void Follow(hw::Transform& hand, hw::Vector3 target, float speed);
    // Close enough to `target` for a hiding hand to be put away.
    static bool Arrived(const hw::Transform& hand, hw::Vector3 target);
    static void Show(hw::Renderer* renderer, bool shown);
};

}  // namespace ward
