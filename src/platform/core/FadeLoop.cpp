#include "platform/core/FadeLoop.h"

#include "platform/core/Time.h"

namespace hw {

Routine FadeLoop(float duration, std::function<void(float t)> write) {
    float t = 0.0f;
    while (t < 1.0f) {
        write(t);
        co_await NextFrame();
        // A non-positive duration would never finish; treat it as an instant fade.
        t = duration > 0.0f ? t + Time::deltaTime() / duration : 1.0f;
    }
}

Routine FadeValue(float from, float to, float duration, std::function<void(float value)> write) {
    return FadeLoop(
        duration, [from, to, write = std::move(write)](float t) { write(from + (to - from) * t); });
}

}  // namespace hw
