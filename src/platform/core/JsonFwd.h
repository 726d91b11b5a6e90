#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/core/JsonObject.h"

namespace hw {

// The JSON value of scene files, prefabs, recipes, settings and scripts (JsonObject.h says
// how its objects differ from the library's default).
using Json = nlohmann::basic_json<JsonObject>;

}  // namespace hw
