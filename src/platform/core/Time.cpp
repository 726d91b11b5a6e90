#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace hw {

void TimeState::Advance(double unscaledDelta) {
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    unscaledTime_ += unscaledDelta;
    double scaled = unscaledDelta * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    fixedAccumulator_ += scaled;
    stepsThisFrame_ = 0;
}

namespace {
// Fixed steps are counted in double; this keeps 1/60 s frames from losing a step to
// rounding.
constexpr double kStepEpsilon = 1e-9;
constexpr double kMaxFixedTimePerFrame = 0.333;
}  // namespace

bool TimeState::BeginFixedStep() {
    const double dt = fixedDeltaTime_;
    if (fixedAccumulator_ + kStepEpsilon < dt) return false;
    const int maxSteps = static_cast<int>(kMaxFixedTimePerFrame / dt + kStepEpsilon);
    if (stepsThisFrame_ == maxSteps) {
        fixedAccumulator_ = 0;  // a long frame drops the fixed time it cannot catch up
        return false;
    }
    fixedAccumulator_ -= dt;
    ++stepsThisFrame_;
    // What is not yet stepped lies after this step's end.
    stepTime_ = time_ - (fixedAccumulator_ > 0 ? fixedAccumulator_ : 0);
    inFixedStep_ = true;
    return true;
}

double Time::time() {
    return World::Current()->time().time();
}
float Time::deltaTime() {
    return World::Current()->time().deltaTime();
}
double Time::unscaledTime() {
    return World::Current()->time().unscaledTime();
}
float Time::unscaledDeltaTime() {
    return World::Current()->time().unscaledDeltaTime();
}
float Time::timeScale() {
    return World::Current()->time().timeScale();
}
void Time::SetTimeScale(float scale) {
    World::Current()->time().SetTimeScale(scale);
}
float Time::fixedDeltaTime() {
    return World::Current()->time().fixedDeltaTime();
}
long Time::frameCount() {
    return World::Current()->frameCount();
}

}  // namespace hw
