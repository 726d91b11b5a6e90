#pragma once
#include "app/CommandLine.h"

namespace hw {

// Runs the game without window, sound device or GL: the frame loop at a fixed frame time,
// the game's log lines on standard output. Returns the process exit status.
class HeadlessRunner {
public:
    static int Run(const CommandLine& options);
};

}  // namespace hw
