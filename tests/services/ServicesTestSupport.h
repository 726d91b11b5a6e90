#pragma once
// Shared by the platform-service tests.
#include <filesystem>

#include "platform/core/World.h"
#include "support/FastStorage.h"
#include "support/TempFolder.h"

namespace hw::test {

inline WorldOptions Options(const std::filesystem::path& dataDir) {
    WorldOptions o;
    o.seed = 1;
    o.dataDir = dataDir.string();
    return o;
}

// Something to run routines on.
class RoutineHost : public Behaviour {};

constexpr double kFrame = 1.0 / 60.0;

}  // namespace hw::test
