#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hw {

struct CommandLine {
    bool headless = false;
    std::string scene;      // --scene NAME
    std::string sceneFile;  // --scene-file PATH
    std::string mode;
    std::string dataDir;
    std::optional<uint32_t> seed;
    int frames = -1;  // -1: no limit
    int fps = 60;
    bool fpsGiven = false;  // a window then runs at that fixed frame time too
    std::string script;
    std::string screenshot;
    int graphics = 0;           // --graphics 1..3 (low, mid, high); 0: not given
    bool autoplay = false;      // the bot plays the scenes by their walkthroughs
    std::string autoplayUntil;  // --autoplay-until SCENE: the bot's run ends there
    int width = 1280;           // the window's first size, pixels
    int height = 720;
    bool validate = false;
    bool coverage = false;  // --coverage: which scenes use each game component type
    bool verbose = false;
    bool help = false;

    // Returns an error message naming the bad option, empty on success.
    static std::string Parse(const std::vector<std::string>& args, CommandLine& out);
    // The synopsis, then each option described (--help).
    static const char* Usage();
    static const char* Help();
};

}  // namespace hw
