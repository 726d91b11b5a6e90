#pragma once
#include <functional>

#include "platform/core/Routine.h"

namespace hw {

// The shared fade: t starts at 0; write(t); wait one frame; t += frame time / duration
// (scaled); stop as soon as t reaches 1 — the value for t = 1 is never written.
// A duration of 0 or less writes t = 0 once and ends after one frame.
Routine FadeLoop(float duration, std::function<void(float t)> write);

// The shared fade on one value: writes from + (to - from) * t at each step, so like the
// loop itself it never writes `to`.
Routine FadeValue(float from, float to, float duration, std::function<void(float value)> write);

}  // namespace hw
