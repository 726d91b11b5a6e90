#pragma once
// Worlds, temporary asset folders and scene strings shared by the render tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/World.h"

namespace hw::test {

// A fresh folder per test, removed afterwards (tests of one program run in parallel).
class TempFolder {
public:
    TempFolder() {
        std::string pattern = testing::TempDir() + "hw-render-XXXXXX";
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string Write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

inline WorldOptions Options(const std::string& assetsDir = {}) {
    WorldOptions o;
    o.seed = 1;
    o.assetsDir = assetsDir;
    o.dataDir = testing::TempDir() + "hw-render-data";
    return o;
}

// Loads a scene given as JSON text (its assets from the game's folder); returns the error.
inline std::string LoadSceneText(World& world, const TempFolder& folder, const std::string& json) {
    return world.LoadSceneNow(folder.Write("Scene.json", json));
}

}  // namespace hw::test
