/*
 * Turns the command line into one action and an exit code. A bad command line gives 2, a failed
 * asset or coverage check 1, and a passed check or printed help 0; otherwise the code comes from
 * the front end or the headless runner. The modes are tested in order and the first match wins, so
 * help goes before validation, validation before coverage, and headless counts only when none of
 * them is set.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopFrontEnd.h"
#include "app/HeadlessRunner.h"
#include "app/SceneCoverage.h"
#include "app/Validator.h"
#include "platform/core/World.h"

int main(int argc, char** argv) {
    using namespace hw;
    CommandLine options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (std::string err = CommandLine::Parse(args, options); !err.empty()) {
        std::fprintf(stderr, "hollow-ward: %s; see --help\n", err.c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s%s", CommandLine::Usage(), CommandLine::Help());
        return 0;
    }
    if (options.validate) {
        World probe;  // only to learn the assets folder
        auto errors = Validator::CheckAll(probe.assetsDir());
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        if (!errors.empty()) {
            std::fprintf(stderr, "hollow-ward: %zu asset file(s) failed to load\n", errors.size());
            return 1;
        }
        std::printf("all scenes and prefabs load\n");
        return 0;
    }
    if (options.coverage) {
        World probe;
        const auto report = SceneCoverage::Check(probe.assetsDir());
        std::printf("%s", SceneCoverage::Format(report).c_str());
        return report.passed() ? 0 : 1;
    }
    if (!options.headless) return DesktopFrontEnd::Run(options);
    return HeadlessRunner::Run(options);
}
