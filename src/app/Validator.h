#pragma once
#include <string>
#include <vector>

namespace hw {

// Loads every scene and prefab under the assets folder without waking anything, and every
// animation controller, motion, mesh and sprite recipe, and collects the load errors.
class Validator {
public:
    static std::vector<std::string> CheckAll(const std::string& assetsDir);
};

}  // namespace hw
