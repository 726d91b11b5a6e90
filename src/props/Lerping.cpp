#include "props/Lerping.h"

#include "platform/core/Transform.h"

namespace ward {

void Lerping::Initialize() {
    originalPosition = transform().position();
    timer = 0;
    movingTowardSecond = true;
}

void Lerping::Calculate(float secondsBetween) {
    changeInTimer = 1.0f / (secondsBetween * 60.0f);
}

void Lerping::ChangeTimer() {
    timer += changeInTimer;
    if (timer >= 1.0f) {
        timer = 0;
        movingTowardSecond = !movingTowardSecond;
    }
}

void Lerping::BeginCycle(float& secondsBetween) {
    Initialize();
    if (secondsBetween < 0) secondsBetween = 0;
    Calculate(secondsBetween);
}

}  // namespace ward
