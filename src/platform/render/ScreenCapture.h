#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/WorldModule.h"

namespace hw {

// Pictures of the window asked for during a run (the script command "screenshot FILE");
// the front end writes each one after the frame that asked for it is drawn. A headless
// run draws nothing, so there the command only says so on the diagnostic channel.
class ScreenCapture : public WorldModule {
public:
    explicit ScreenCapture(World& world) : WorldModule(world) {}

    void Request(std::string path) { requests_.push_back(std::move(path)); }
    std::vector<std::string> TakeRequests() { return std::exchange(requests_, {}); }

private:
    std::vector<std::string> requests_;
};

}  // namespace hw
