#pragma once
#include "app/CommandLine.h"
#include "app/FrontEnd.h"

namespace hw {

// One run of the game: makes the World, runs the launch hooks and the first scene, then
// the frame loop until --frames, the application's quit or the end of --script. Returns
// the process exit status (0 normal end, 1 load error or failed expectation, 2 bad
// arguments).
class Runner {
public:
    static int Run(const CommandLine& options, FrontEnd& frontEnd);
};

}  // namespace hw
