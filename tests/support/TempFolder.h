#pragma once
// A fresh folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hw::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = testing::TempDir() + "hw-test-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a folder under " << testing::TempDir();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes a file below the folder, making its folders; returns its path.
inline std::string WriteFile(const TempFolder& folder, const std::string& relative,
                             const std::string& text) {
    auto file = folder.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file.string();
}

}  // namespace hw::test
