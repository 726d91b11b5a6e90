#pragma once
#include <string>

#include "platform/storage/SaveStorage.h"

namespace hw::test {

// The cheapest key derivation: these tests check behaviour, not the cost of the derivation.
inline SaveStorageOptions FastOptions(std::string password = "correct horse battery") {
    SaveStorageOptions o;
    o.password = std::move(password);
    o.kdfOps = 1;
    o.kdfMemoryBytes = 8192;
    return o;
}

}  // namespace hw::test
