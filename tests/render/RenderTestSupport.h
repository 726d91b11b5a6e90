#pragma once
// Worlds, temporary asset folders and scene strings shared by the render tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/World.h"
#include "support/TempFolder.h"

namespace hw::test {

inline WorldOptions Options(const std::string& assetsDir = {}) {
    WorldOptions o;
    o.seed = 1;
    o.assetsDir = assetsDir;
    o.dataDir = testing::TempDir() + "hw-render-data";
    return o;
}

// Loads a scene given as JSON text (its assets from the game's folder); returns the error.
inline std::string LoadSceneText(World& world, const TempFolder& folder, const std::string& json) {
    return world.LoadSceneNow(WriteFile(folder, "Scene.json", json));
}

}  // namespace hw::test
