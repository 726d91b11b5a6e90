#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hw {

// Plays an animation controller on its object. Once a frame, in the animation step, it
// takes the transitions whose conditions hold, advances the state (and a running
// cross-fade) by the frame's scaled time × `speed`, poses the object's parts and works out
// the root motion: with `applyRootMotion` the frame's displacement goes to the first
// behaviour on the object whose OnAnimatorMove returns true, else onto the transform.
// Frames with no time (time scale 0) change nothing.
class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;  // scales state time, cross-fades and root motion alike
    bool applyRootMotion = false;

    // Switches to `state` at once, from its start; staying in it if it already plays,
    // unless `restart` asks to begin it again (a recoil picked twice in a row).
    void Play(const std::string& state) { Play(state, false); }
    void Play(const std::string& state, bool restart);
    // Fades from the current state into `state` over `seconds` (animator time). The
    // current state stays current until the fade completes. A fade into the state that
    // already plays, or is already being faded to, changes nothing unless `restart` is
    // set: then the state fades from where it is into a fresh start of itself.
    void CrossFade(const std::string& state, float seconds) { CrossFade(state, seconds, false); }
    void CrossFade(const std::string& state, float seconds, bool restart);

    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;
    void SetTrigger(const std::string& parameter);
    void ResetTrigger(const std::string& parameter);

    // Empty without a controller.
    const std::string& currentState() const;
    bool IsInState(const std::string& state) const { return currentState() == state; }
    bool IsInTransition() const { return next_ >= 0 && controller == bound_; }
    const std::string& nextState() const;  // the state being faded to, else empty
    // Seconds of the current state's own time.
    float stateTime() const { return controller == bound_ ? time_ : 0.0f; }
    float normalizedTime() const;      // stateTime / length; counts on past 1
    float transitionProgress() const;  // 0..1 while in transition

    // This frame's root motion (world space): set before OnAnimatorMove is called.
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }
    Vector3 velocity() const { return velocity_; }

    void Awake() override;

    // Engine-internal: the animation module calls this once a frame.
    void Advance(float deltaTime);

private:
    const AnimatorController::State* StateAt(int i) const;
    bool Bind();
    // The state's index, or -1 with a diagnostic naming `use`.
    int StateIndex(const std::string& state, const char* use);
    int ParameterIndex(const std::string& parameter, AnimatorController::ParameterType type,
                       const char* use) const;
    void TakeTransitions();
    void StartFade(int state, float seconds, bool restart);
    // Clip seconds `state` moves over a step of `step` seconds from `from`, within its clip.
    float Travel(const AnimatorController::State& state, float from, float step) const;
    void Pose();
    void RootMotion(Vector3 localMove, Quaternion localTurn, float deltaTime);

    std::shared_ptr<AnimatorController> bound_;
    int current_ = -1;
    float time_ = 0;
    int next_ = -1;
    float nextTime_ = 0;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    std::vector<bool> values_;  // parameter values, by the controller's index
    Vector3 deltaPosition_;
    Quaternion deltaRotation_ = Quaternion::identity();
    Vector3 velocity_;
    std::set<std::string> reportedPaths_;
};

}  // namespace hw
