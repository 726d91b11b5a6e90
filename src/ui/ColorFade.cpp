#include "ui/ColorFade.h"

#include "platform/core/FadeLoop.h"

namespace ward {

hw::Routine ColorFade(hw::Color from, hw::Color to, float duration,
                      std::function<void(const hw::Color&)> write) {
    // t stays below 1, so the clamped Lerp is the plain from + (to - from) * t.
    return hw::FadeLoop(
        duration, [=, write = std::move(write)](float t) { write(hw::Color::Lerp(from, to, t)); });
}

}  // namespace ward
