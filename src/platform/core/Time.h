#pragma once
#include <cstdint>

namespace hw {

// The time of one World, and the owner of its fixed-step clock. `time` is held in double
// so that the tiny time scales of the pause menus (1e-6) still advance it.
class TimeState {
public:
    // Inside a fixed step: the time and delta of that step, so that several steps in one
    // frame each see their own time.
    double time() const { return inFixedStep_ ? stepTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class FrameLoop;
    void Advance(double unscaledDelta);
    // Enters the next fixed step when the scaled time not yet stepped holds one; false when
    // none is due. A frame runs at most a third of a second of steps and drops the rest.
    bool BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    double fixedAccumulator_ = 0;  // scaled time not yet stepped
    double stepTime_ = 0;          // the end of the fixed step being run
    int stepsThisFrame_ = 0;
    bool inFixedStep_ = false;
};

// The current World's time, for code that runs inside a frame.
struct Time {
    static double time();
    static float deltaTime();
    static double unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static long frameCount();
};

}  // namespace hw
