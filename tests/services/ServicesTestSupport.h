#pragma once
// Shared by the platform-service tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/World.h"
#include "platform/storage/SaveStorage.h"

namespace hw::test {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = testing::TempDir() + "hw-services-XXXXXX";
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline WorldOptions Options(const std::filesystem::path& dataDir) {
    WorldOptions o;
    o.seed = 1;
    o.dataDir = dataDir.string();
    return o;
}

// The cheapest key derivation: these tests are about the services, not the derivation.
inline SaveStorageOptions FastStorage() {
    SaveStorageOptions o;
    o.password = "services test password";
    o.kdfOps = 1;
    o.kdfMemoryBytes = 8192;
    return o;
}

// Something to run routines on.
class RoutineHost : public Behaviour {};

constexpr double kFrame = 1.0 / 60.0;

}  // namespace hw::test
