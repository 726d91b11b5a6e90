#pragma once
#include <string>
#include "platform/core/JsonFwd.h"

namespace hw {

// The save password setting: the built-in default, replaced by the project settings'
// "savePassword" when that is a non-empty string, replaced in turn by the environment
// variable HOLLOW_WARD_SAVE_PASSWORD when it is set and non-empty.
inline constexpr const char* kDefaultSavePassword = "Tq4rVbn8ZkLm2PxsH7cWe9D";
inline constexpr const char* kSavePasswordVariable = "HOLLOW_WARD_SAVE_PASSWORD";

std::string ResolveSavePassword(const Json& projectSettings);

}  // namespace hw
