#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/FastStorage.h"
#include "support/TempFolder.h"

namespace hw::test {

// Without a World the storage's diagnostics go to standard error.
class DiagCapture {
public:
    DiagCapture() { testing::internal::CaptureStderr(); }
    std::string Take() { return testing::internal::GetCapturedStderr(); }
};

}  // namespace hw::test
