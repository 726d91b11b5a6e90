/*
 * Runs the shared timer that the two-point lights read for their blends. BeginCycle or BeginMove
 * must come before the first Advance, because they set the step that ChangeTimer adds each frame.
 */
#include "props/Lerping.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace ward {

void Lerping::Initialize() {
    originalPosition = transform().position();
    timer = 0;
    movingTowardSecond = true;
}

void Lerping::Calculate(float secondsBetween) {
    // Two seconds gives a step of 1/120. Zero gives infinity in IEEE floats, so ChangeTimer wraps
    // every frame and the timer stays at 0.
    changeInTimer = 1.0f / (secondsBetween * 60.0f);
}

// Sixty steps of 1/60 add up to a hair under 1 in floats; that counts as the end of the cycle.
constexpr float kCycleEnd = 1.0f - 1e-4f;

void Lerping::ChangeTimer() {
    timer += changeInTimer;
    if (timer >= kCycleEnd) {
        timer = 0;
        movingTowardSecond = !movingTowardSecond;
    }
}

void Lerping::BeginCycle(float& secondsBetween) {
    Initialize();
    if (secondsBetween < 0) secondsBetween = 0;
    Calculate(secondsBetween);
}

void Lerping::BeginMove(const hw::Ref<hw::GameObject>& target, float& secondsBetween,
                        const char* member) {
    BeginCycle(secondsBetween);
    if (target)
        secondPosition = target->transform().position();
    else
        hw::Log::Error(std::string("ERROR: targetLocation was null, ") + member);
}

void Lerping::Advance() {
    timePassed = GameTime();
    ChangeTimer();
}

}  // namespace ward
