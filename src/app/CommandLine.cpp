/*
 * Turns the program's arguments into a filled CommandLine or one error sentence. Parse walks the
 * arguments once, left to right, matching each against a chain of option names; options with a
 * value take the next argument through two local helpers that move the shared index on. An empty
 * result means success. Usage and Help are fixed texts kept apart from that chain, so a new option
 * has to be added in all three.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <set>

namespace hw {

namespace {
// The whole string has to be the number: "60fps" stops at the f and fails, as do an empty string,
// a leading space or plus sign, and a value too big for long long. When only the range test fails,
// out already holds the parsed number, so it counts only after true.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}
}  // namespace

const char* CommandLine::Usage() {
    // Adjacent literals join into one static string, so the caller has nothing to free.
    return "usage: hollow-ward [--headless] [--scene NAME | --scene-file PATH]\n"
           "                   [--mode touch|vr|vr-touch|vr-gamepad|headset] [--data-dir DIR]\n"
           "                   [--seed N] [--frames N] [--fps N] [--graphics 1..3]\n"
           "                   [--width N] [--height N] [--script FILE] [--screenshot FILE]\n"
           "                   [--autoplay | --autoplay-until SCENE] [--validate] [--coverage]\n"
           "                   [--verbose] [--help]\n";
}

const char* CommandLine::Help() {
    // Starts at the options, without the usage line. The defaults quoted here are plain text, not
    // read from the fields, and have to be kept in step by hand.
    return "  --headless         no window, sound device or GL; the frame loop runs at --fps\n"
           "                     (default 60) fixed frame time and the game's log lines go\n"
           "                     to standard output\n"
           "  --scene NAME       open assets/scenes/NAME.json directly (without --mode:\n"
           "                     developer mode, no settings object)\n"
           "  --scene-file PATH  open a scene file from any path (prefabs and assets still\n"
           "                     come from assets/)\n"
           "  --mode MODE        create the settings object first with that input mode's\n"
           "                     flags: touch, vr, vr-touch, vr-gamepad or headset\n"
           "  --data-dir DIR     where saves and analytics go (default: the XDG data folder,\n"
           "                     ~/.local/share/hollow-ward)\n"
           "  --seed N           seed the World's random generator\n"
           "  --frames N         stop after N frames\n"
           "  --fps N            the headless frame rate; in a window, a fixed frame time of\n"
           "                     1/N s so that a run repeats exactly\n"
           "  --graphics N       start at graphics level N: 1 low, 2 mid, 3 high (with --mode\n"
           "                     as if chosen in the settings menu)\n"
           "  --width N, --height N  the window's first size in pixels (default 1280 x 720)\n"
           "  --script FILE      drive and check the run with a script (see the README)\n"
           "  --screenshot FILE  write a PNG of the last frame (window runs, also under\n"
           "                     xvfb-run)\n"
           "  --autoplay         the bot plays each scene by its walkthrough\n"
           "                     (assets/scenes/NAME.walk.json) with the mode's input, and\n"
           "                     ends the run when it is done or stopped\n"
           "  --autoplay-until SCENE  the same, and the run ends once SCENE is loaded\n"
           "  --validate         load every scene, prefab, animation controller and motion,\n"
           "                     report load errors, exit\n"
           "  --coverage         list the game's component types with the game's scenes that\n"
           "                     use them, name the types no scene uses, exit (status 1 for\n"
           "                     an unused type once every scene of the game exists)\n"
           "  --verbose          show the engine's diagnostic channel on standard error\n"
           "  --help             this text\n"
           "Exit status: 0 normal end, 1 load error or failed expectation, 2 bad arguments.\n";
}

std::string CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
    // Built once, on the first call. The same names stand in the --mode error below and in the
    // Usage and Help texts.
    static const std::set<std::string> kModes = {"touch", "vr", "vr-touch", "vr-gamepad",
                                                 "headset"};
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound before a helper moves i, so the error messages still name the option and not its
        // value.
        const std::string& a = args[i];
        auto value = [&](std::string& dst) -> std::string {
            if (i + 1 >= args.size()) return a + " needs a value";
            // The argument is taken as it stands, even one that starts with dashes; stepping i
            // keeps the loop from reading it as an option.
            dst = args[++i];
            return {};
        };
        auto number = [&](long long lo, long long hi, long long& dst) -> std::string {
            std::string v;
            if (auto err = value(v); !err.empty()) return err;
            if (!ParseInt(v, lo, hi, dst))
                return a + " needs a whole number from " + std::to_string(lo) + " to " +
                       std::to_string(hi) + ", not \"" + v + "\"";
            return {};
        };
        std::string err;
        long long n = 0;
        if (a == "--headless")
            out.headless = true;
        else if (a == "--autoplay")
            out.autoplay = true;
        else if (a == "--autoplay-until") {
            err = value(out.autoplayUntil);
            // Naming a scene to stop at switches autoplay on by itself, without --autoplay.
            out.autoplay = true;
        } else if (a == "--validate")
            out.validate = true;
        else if (a == "--coverage")
            out.coverage = true;
        else if (a == "--verbose")
            out.verbose = true;
        else if (a == "--help" || a == "-h")
            out.help = true;
        else if (a == "--scene")
            err = value(out.scene);
        else if (a == "--scene-file")
            err = value(out.sceneFile);
        else if (a == "--data-dir")
            err = value(out.dataDir);
        else if (a == "--script")
            err = value(out.script);
        else if (a == "--screenshot")
            err = value(out.screenshot);
        else if (a == "--mode") {
            err = value(out.mode);
            // The name is checked only when there was one, so a closing "--mode" keeps the error
            // about its missing value.
            if (err.empty() && !kModes.count(out.mode))
                err = "--mode must be touch, vr, vr-touch, vr-gamepad or headset, not \"" +
                      out.mode + "\"";
        } else if (a == "--seed") {
            // The upper limit is 2^32 - 1, so the cast to uint32_t loses nothing.
            if ((err = number(0, 4294967295LL, n)).empty()) out.seed = static_cast<uint32_t>(n);
        } else if (a == "--frames") {
            if ((err = number(0, 1000000000LL, n)).empty()) out.frames = static_cast<int>(n);
        } else if (a == "--width") {
            if ((err = number(64, 16384, n)).empty()) out.width = static_cast<int>(n);
        } else if (a == "--height") {
            if ((err = number(64, 16384, n)).empty()) out.height = static_cast<int>(n);
        } else if (a == "--graphics") {
            if ((err = number(1, 3, n)).empty()) out.graphics = static_cast<int>(n);
        } else if (a == "--fps") {
            if ((err = number(1, 1000, n)).empty()) {
                out.fps = static_cast<int>(n);
                // Lets a given --fps 60 be told from the default of 60.
                out.fpsGiven = true;
            }
        } else {
            err = "unknown option \"" + a + "\"";
        }
        // The first error ends the parsing. What earlier options wrote stays in out, so its fields
        // are complete only after an empty result.
        if (!err.empty()) return err;
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (!out.scene.empty() && !out.sceneFile.empty())
        return "--scene and --scene-file cannot be used together";
    return {};
}

}  // namespace hw
