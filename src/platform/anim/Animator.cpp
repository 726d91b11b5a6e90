/*
 * Runs a controller's state machine and turns it into poses and root motion. `current_` and
 * `next_` are indexes into the states of `bound_`, and a `next_` of 0 or more means a fade is
 * running. Play, CrossFade and the parameter setters only change this state; Advance then takes a
 * transition, moves the times, poses the parts and hands out root motion, in that order. Since
 * `controller` is a public field that may be swapped at any moment, methods that change state call
 * Bind first, and the const getters compare it with `bound_` instead.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace hw {

HW_REGISTER_COMPONENT(Animator) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Operation("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    t.Operation("SetTrigger", &Animator::SetTrigger);
    t.Operation("ResetTrigger", &Animator::ResetTrigger);
    t.Operation("SetBool", &Animator::SetBool);
    t.Operation("CrossFade",
                static_cast<void (Animator::*)(const std::string&, float)>(&Animator::CrossFade));
}

namespace {
// The name getters return references, so the empty name has to outlive the call.
const std::string kNone;
// Float frame times summed over a fade may fall a hair short of its length.
constexpr float kTimeSlack = 1e-6f;
using ParameterType = AnimatorController::ParameterType;
}  // namespace

void Animator::Awake() {
    world().Module<AnimationSystem>().Register(*this);
}

// A new controller starts over in its default state with every parameter false.
bool Animator::Bind() {
    // `bound_` shares ownership of the old controller, so a new one cannot turn up at the same
    // address and be mistaken for it. Setting the same controller again resets nothing.
    if (controller != bound_) {
        bound_ = controller;
        current_ = controller ? controller->defaultState() : -1;
        next_ = -1;
        time_ = nextTime_ = fadeElapsed_ = fadeDuration_ = 0;
        values_.assign(controller ? controller->parameters().size() : 0, false);
    }
    return bound_ != nullptr;
}

// Only negative indexes are turned away; others must have come from `bound_` itself.
const AnimatorController::State* Animator::StateAt(int i) const {
    return bound_ && i >= 0 ? &bound_->states()[static_cast<size_t>(i)] : nullptr;
}

// A controller set since the animator last ran reads as it will start: its default state.
const std::string& Animator::currentState() const {
    if (controller != bound_) {
        return controller
                   ? controller->states()[static_cast<size_t>(controller->defaultState())].name
                   : kNone;
    }
    auto* s = StateAt(current_);
    return s ? s->name : kNone;
}

const std::string& Animator::nextState() const {
    auto* s = controller == bound_ ? StateAt(next_) : nullptr;
    return s ? s->name : kNone;
}

float Animator::normalizedTime() const {
    auto* s = controller == bound_ ? StateAt(current_) : nullptr;
    // A state of length 2 at time 5 reads 2.5, because `time_` is not wrapped for looping states.
    return s ? time_ / s->length : 0.0f;
}

float Animator::transitionProgress() const {
    if (next_ < 0 || controller != bound_) return 0;
    return fadeDuration_ > 0 ? Mathf::Clamp01(fadeElapsed_ / fadeDuration_) : 1.0f;
}

// Binds first, so that the index returned belongs to the controller that is set now.
int Animator::StateIndex(const std::string& state, const char* use) {
    if (!Bind()) {
        Log::Diag("Animator on " + gameObject().path() + ": " + use + "(\"" + state +
                  "\") without a controller");
        return -1;
    }
    int s = bound_->FindState(state);
    if (s < 0)
        Log::Diag("Animator on " + gameObject().path() + ": controller \"" + bound_->name() +
                  "\" has no state \"" + state + "\"");
    return s;
}

void Animator::Play(const std::string& state, bool restart) {
    int s = StateIndex(state, "Play");
    // During a fade even the current state is not skipped: fading from A to B, Play("A") drops the
    // fade and starts A again from 0.
    if (s < 0 || (s == current_ && next_ < 0 && !restart)) return;
    current_ = s;
    time_ = 0;
    next_ = -1;
}

void Animator::CrossFade(const std::string& state, float seconds, bool restart) {
    if (int s = StateIndex(state, "CrossFade"); s >= 0) StartFade(s, seconds, restart);
}

void Animator::StartFade(int state, float seconds, bool restart) {
    // While A fades into B, a request for B is ignored, but one for A is not: B becomes current
    // below and a new fade leads back to a fresh A.
    if (!restart && (next_ == state || (next_ < 0 && current_ == state))) return;
    if (next_ >= 0) {  // a fade cut short: the state faded into goes on from where it is
        current_ = next_;
        time_ = nextTime_;
        next_ = -1;
    }
    if (seconds <= 0) {
        if (current_ != state || restart) time_ = 0;
        current_ = state;
        return;
    }
    // With `restart`, `next_` may equal `current_`; the two times are kept apart, so a state can
    // fade into its own start.
    next_ = state;
    nextTime_ = 0;
    fadeElapsed_ = 0;
    fadeDuration_ = seconds;
}

// The type has to match too, so SetTrigger does not find a bool. The search uses `controller`,
// while `values_` is sized for `bound_`; callers must make sure both are the same before they use
// the index.
int Animator::ParameterIndex(const std::string& parameter, ParameterType type,
                             const char* use) const {
    int p = controller ? controller->FindParameter(parameter) : -1;
    if (p >= 0 && controller->parameters()[static_cast<size_t>(p)].type == type) return p;
    Log::Diag("Animator on " + gameObject().path() + ": " + use + "(\"" + parameter +
              "\"): the controller has no such " +
              (type == ParameterType::Bool ? "bool" : "trigger"));
    return -1;
}

void Animator::SetBool(const std::string& parameter, bool value) {
    Bind();
    if (int p = ParameterIndex(parameter, ParameterType::Bool, "SetBool"); p >= 0)
        values_[static_cast<size_t>(p)] = value;
}

bool Animator::GetBool(const std::string& parameter) const {
    int p = ParameterIndex(parameter, ParameterType::Bool, "GetBool");
    // Being const, this cannot bind. A controller not bound yet reads as false, which is how its
    // parameters will start, and `values_` is not touched.
    return p >= 0 && controller == bound_ && values_[static_cast<size_t>(p)];
}

void Animator::SetTrigger(const std::string& parameter) {
    // The trigger stays set until a transition that tests it is taken or ResetTrigger clears it,
    // so one set during a fade waits for the fade to end.
    Bind();
    if (int p = ParameterIndex(parameter, ParameterType::Trigger, "SetTrigger"); p >= 0)
        values_[static_cast<size_t>(p)] = true;
}

void Animator::ResetTrigger(const std::string& parameter) {
    Bind();
    if (int p = ParameterIndex(parameter, ParameterType::Trigger, "ResetTrigger"); p >= 0)
        values_[static_cast<size_t>(p)] = false;
}

// One transition at most per frame, and none while a fade runs.
void Animator::TakeTransitions() {
    if (next_ >= 0) return;
    for (const auto& t : bound_->transitions()) {
        // A negative `from` stands for any state, and such a transition is passed over when its
        // target is already current. The first match in list order wins.
        if (t.from >= 0 ? t.from != current_ : t.to == current_) continue;
        // Exit times count in state lengths: 0.9 on a state of length 2 means 1.8 seconds. As the
        // time is not wrapped, a looping state that has passed this point stays past it.
        if (t.exitTime && normalizedTime() < *t.exitTime) continue;
        // An empty condition list holds, so such a transition waits for its exit time alone.
        bool hold = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) {
            return values_[static_cast<size_t>(c.parameter)] == c.value;
        });
        if (!hold) continue;
        // Only the transition that is taken uses up its triggers; bools keep their value.
        for (const auto& c : t.conditions)
            if (bound_->parameters()[static_cast<size_t>(c.parameter)].type ==
                ParameterType::Trigger)
                values_[static_cast<size_t>(c.parameter)] = false;
        StartFade(t.to, t.duration, false);
        return;
    }
}

// Stops root motion at the ends of a state that does not loop. With length 1, a step of 0.25 from
// 0.9 travels only 0.1, and from 1 on it travels 0.
float Animator::Travel(const AnimatorController::State& state, float from, float step) const {
    if (state.loop) return step;
    float a = Mathf::Clamp(from, 0.0f, state.length);
    float b = Mathf::Clamp(from + step, 0.0f, state.length);
    return b - a;
}

void Animator::Advance(float deltaTime) {
    // Cleared before the early return, so a frame without time reads as no motion and not as the
    // last frame's.
    deltaPosition_ = velocity_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    if (!Bind() || current_ < 0 || deltaTime <= 0) return;
    TakeTransitions();

    const float step = deltaTime * speed;
    const auto& a = *StateAt(current_);
    // Travel needs the time from before the step, so it has to come ahead of the addition.
    float travelA = Travel(a, time_, step * a.speed);
    time_ += step * a.speed;
    Vector3 move = a.velocity * travelA;
    Quaternion turn = Quaternion::Euler(a.angularVelocity * travelA);
    if (next_ >= 0) {
        const auto& b = *StateAt(next_);
        float travelB = Travel(b, nextTime_, step * b.speed);
        nextTime_ += step * b.speed;
        // The fade runs on the animator's time, without either state's own speed.
        fadeElapsed_ += step;
        float w = transitionProgress();
        move = Vector3::Lerp(move, b.velocity * travelB, w);
        turn = Quaternion::Slerp(turn, Quaternion::Euler(b.angularVelocity * travelB), w);
        // The blended motion for this frame is already worked out. Switching before Pose shows the
        // new state at full weight, and it carries on from `nextTime_` without a jump in time.
        if (fadeElapsed_ >= fadeDuration_ - kTimeSlack) {
            current_ = next_;
            time_ = nextTime_;
            next_ = -1;
        }
    }
    Pose();
    // This stays last because a handler called from it may destroy the animator.
    if (applyRootMotion) RootMotion(move, turn, deltaTime);
}

void Animator::Pose() {
    auto apply = [&](int state, float t, float weight) {
        const auto& s = *StateAt(state);
        if (!s.motion) return;
        // Wrapping or holding follows the state's loop flag and length, not the clip's.
        float clipTime = s.loop ? Mathf::Repeat(t, s.length) : Mathf::Clamp(t, 0.0f, s.length);
        for (const std::string& path : s.motion->Apply(transform(), clipTime, weight))
            if (reportedPaths_.insert(path).second)
                Log::Diag("Animator on " + gameObject().path() + ": state \"" + s.name +
                          "\" animates \"" + path + "\", which is not below it");
    };
    // The order makes the blend: the current state is written in full, then the next one moves
    // each value part of the way. A value of 2 with a target of 6 at progress 0.25 ends at 3. A
    // next state without a motion leaves the current pose as it is.
    apply(current_, time_, 1);
    if (next_ >= 0) apply(next_, nextTime_, transitionProgress());
}

void Animator::RootMotion(Vector3 localMove, Quaternion localTurn, float deltaTime) {
    Quaternion rotation = transform().rotation();
    deltaPosition_ = rotation * localMove;
    // Re-expresses the local turn in world space, so that `deltaRotation_ * rotation` below equals
    // `rotation * localTurn`.
    deltaRotation_ = (rotation * localTurn * Quaternion::Inverse(rotation)).normalized();
    // Advance returns early on a zero or negative deltaTime, so this division is defined. Moving
    // 0.1 in 0.02 seconds gives 5.
    velocity_ = deltaPosition_ / deltaTime;
    // A handler may add components; walk a copy of the list.
    std::vector<Ref<Behaviour>> takers;
    for (const auto& c : gameObject().components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this) takers.emplace_back(b);
    // Each reference is tested again because an earlier handler may have destroyed a later one.
    // Handlers that return false let the search go on.
    for (const auto& b : takers)
        if (b && b->isActiveAndEnabled() && b->OnAnimatorMove()) return;
    // A handler may have destroyed this animator, and then its transform must not be touched.
    if (!alive()) return;
    transform().SetPositionAndRotation(transform().position() + deltaPosition_,
                                       deltaRotation_ * rotation);
}

}  // namespace hw
