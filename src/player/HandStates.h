#pragma once
#include <string>

#include "platform/math/Vector3.h"

namespace hw {
class Animator;
class Renderer;
class Transform;
}  // namespace hw

namespace ward {

// What both hands do alike: the names of the hand states, the cross-fade into one, the
// pose following and the renderer switch.
struct HandStates {
    static constexpr const char* kPush = "Hand_Push";
    static constexpr const char* kGrab = "Hand_Grab";
    static constexpr const char* kLook = "Hand_Look";
    static constexpr const char* kShow = "Hand_Show";
    static constexpr const char* kPress = "Hand_Press";
    static constexpr const char* kHold = "Hand_Hold";
    static constexpr const char* kIdle = "Hand_Idle";
    static constexpr const char* kReload = "Hand_Reload";
    // Hides a hand once it is this close to its hidden pose.
    static constexpr float kArrived = 0.02f;
    static constexpr double kHideWait = 0.4;

    static void CrossFade(hw::Animator* animator, const char* state, float seconds);
    // One of the three recoils, picked afresh each shot; the same one twice starts over.
    static void Shoot(hw::Animator* animator);
    // One physics step of the slide towards `target`.
    static void Follow(hw::Transform& hand, hw::Vector3 target, float speed);
    static void Show(hw::Renderer* renderer, bool shown);
};

}  // namespace ward
