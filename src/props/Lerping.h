#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "props/LightBehavior.h"

namespace hw {
class GameObject;
}

namespace ward {

// Base of the two-point members: a timer that runs 0..1 once per cycle, one step a frame.
class Lerping : public LightBehavior {
public:
    hw::Vector3 OriginalPosition() const { return originalPosition; }
    hw::Vector3 SecondPosition() const { return secondPosition; }
    void SetSecondPosition(hw::Vector3 p) { secondPosition = p; }
    float ChangeInTimer() const { return changeInTimer; }
    bool MovingTowardsSecond() const { return movingTowardSecond; }
    void SetMovingTowardsSecond(bool v) { movingTowardSecond = v; }
    float Timer() const { return timer; }
    void SetTimer(float t) { timer = t; }

protected:
    Lerping() = default;

    void Initialize();
    // One step per frame at an assumed 60 frames per second.
    void Calculate(float secondsBetween);
    void ChangeTimer();
    // What every member does before its first frame: Initialize, a negative
    // `secondsBetween` becomes 0, Calculate.
    void BeginCycle(float& secondsBetween);
    // The movers' set-up: BeginCycle, then the second point from `target`; without one,
    // an error line naming `member` and the second point stays at the origin.
    void BeginMove(const hw::Ref<hw::GameObject>& target, float& secondsBetween,
                   const char* member);
    // Every member's frame begins with this: the game time, then one step of the timer.
    void Advance();
    // From `a` to `b` by the timer while moving towards the second point, back otherwise.
    template <class V>
    V BackAndForth(V a, V b) const {
        return movingTowardSecond ? V::Lerp(a, b, timer) : V::Lerp(b, a, timer);
    }

    hw::Vector3 originalPosition;
    hw::Vector3 secondPosition;
    float changeInTimer = 0;
    bool movingTowardSecond = true;
    float timer = 0;
};

}  // namespace ward
