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
