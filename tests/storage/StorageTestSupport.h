#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/SaveStorage.h"

namespace hw::test {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = testing::TempDir() + "hw-storage-XXXXXX";
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The cheapest key derivation: these tests check behaviour, not the cost of the derivation.
inline SaveStorageOptions FastOptions(std::string password = "correct horse battery") {
    SaveStorageOptions o;
    o.password = std::move(password);
    o.kdfOps = 1;
    o.kdfMemoryBytes = 8192;
    return o;
}

// Without a World the storage's diagnostics go to standard error.
class DiagCapture {
public:
    DiagCapture() { testing::internal::CaptureStderr(); }
    std::string Take() { return testing::internal::GetCapturedStderr(); }
};

}  // namespace hw::test
