#pragma once
// Runs the game program in a window on a virtual X display and reads back its screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/PngReader.h"
#include "platform/render/Texture.h"
#include "support/TempFolder.h"

namespace hw::test {

// Mean brightness (0..255) of a box of the picture, x and y from its top-left corner.
inline float Brightness(const Texture& t, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color c = t.GetPixel(x, t.height() - 1 - y);  // the texture's rows run bottom up
            sum += (c.r + c.g + c.b) / 3.0 * 255.0;
            ++n;
        }
    return static_cast<float>(sum / n);
}

class WindowedGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run") || !OnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs xvfb and xauth); "
                            "the windowed screenshot needs a virtual X display";
        dir_ = folder_.path();
    }

    static bool OnPath(const std::string& program) {
        return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    }
    // The game program sits in the build folder, one up from the test programs.
    static std::filesystem::path Game() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
               "hollow-ward";
    }
    static std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

    // Runs the game under a virtual X display; returns its exit status.
    int RunGame(const std::string& args, const std::filesystem::path& picture) {
        const std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' " + Quoted(Game()) +
                                " --data-dir " + Quoted(dir_ / "data") + " " + args +
                                " --screenshot " + Quoted(picture) + " >" +
                                Quoted(dir_ / "out.txt") + " 2>&1";
        return std::system(cmd.c_str());
    }

    std::shared_ptr<Texture> Read(const std::filesystem::path& picture) {
        std::string error;
        auto t = PngReader::ReadFile(picture.string(), "shot", error);
        EXPECT_TRUE(t) << error;
        return t;
    }

    TempFolder folder_;
    std::filesystem::path dir_;
};

}  // namespace hw::test
