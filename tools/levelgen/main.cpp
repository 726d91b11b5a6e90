// hw-levelgen: builds the scenes of assets/scenes from the level sources in assets/levels.
//   hw-levelgen [--check] [SOURCE.json ...]   (default: every source in assets/levels)
// --check writes nothing and fails when a committed scene differs from what its source makes.
#include "LevelBuilder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty text. Built text ends in a newline and so is not
// empty, which makes --check report a scene that does not exist yet as differing.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Directory order is unspecified, so the sort keeps the output in the same order from run to run.
// A missing directory throws.
std::vector<fs::path> DefaultSources() {
    std::vector<fs::path> out;
    const fs::path dir = fs::path(HW_SOURCE_DIR) / "assets" / "levels";
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Exits with 0 when all went well, 1 when a source failed or a check differed, and 2 for an
// unknown option, before anything is built.
int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "hw-levelgen: unknown option \"%s\"\n", a.c_str());
            return 2;
        } else {
            sources.emplace_back(a);
        }
    }
    if (sources.empty()) sources = DefaultSources();
    int failed = 0;
    for (const fs::path& src : sources) {
        const levelgen::BuiltLevel level = levelgen::BuildLevelFile(src);
        if (!level.error.empty()) {
            std::fprintf(stderr, "hw-levelgen: %s\n", level.error.c_str());
            ++failed;
            // A bad source does not stop the others, so one run reports the errors of them all.
            continue;
        }
        // The file is named after the scene, not the source: assets/levels/a.json with the scene
        // "b" goes to assets/scenes/b.json.
        const fs::path out = src.parent_path().parent_path() / "scenes" / (level.scene + ".json");
        if (check) {
            if (ReadText(out) != level.text) {
                std::fprintf(stderr, "hw-levelgen: %s is not what %s makes; run hw-levelgen\n",
                             out.string().c_str(), src.string().c_str());
                ++failed;
            }
            continue;
        }
        std::ofstream(out) << level.text;
        std::printf("%s\n", out.string().c_str());
    }
    return failed ? 1 : 0;
}
