#pragma once
#include <functional>

#include "platform/core/Routine.h"

namespace ward {

// Waits `seconds` of game time, calls `then`, waits one frame: how the fades that must
// end exactly write their end value once their time is up.
hw::Routine WaitThen(double seconds, std::function<void()> then);

}  // namespace ward
