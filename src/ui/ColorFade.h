#pragma once
#include <functional>

#include "platform/core/Routine.h"
#include "platform/math/Color.h"

namespace ward {

// The shared fade loop from one colour to another; `write` gets each step's colour.
// Like the loop itself it never writes `to`.
hw::Routine ColorFade(hw::Color from, hw::Color to, float duration,
                      std::function<void(const hw::Color&)> write);

}  // namespace ward
