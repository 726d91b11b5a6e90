// Scene files through the loader the game uses, from a file as the game reads them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/World.h"

namespace {
std::string ScenePath() {
    static const std::string path = "/tmp/hw-fuzz-scene-" + std::to_string(::getpid()) + ".json";
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(ScenePath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // One World for the whole run, as in the game, where each level replaces the last.
    static hw::World world{[] {
        hw::WorldOptions options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = "/tmp/hw-fuzz-data";
        return options;
    }()};
    if (world.LoadSceneNow(ScenePath()).empty()) world.Step();
    return 0;
}
