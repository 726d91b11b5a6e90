/*
 * Carries one run from its options to an exit status. The script is checked first, then the World
 * is built, the front end attached, the launch hooks run and the scene loaded; only then do the
 * script and the bot hook into the start of each frame and the loop begin. Status 2 means the
 * script cannot be used, 1 that launching, loading, the script, the bot or the front end failed,
 * and 0 that none of them did.
 */
#include "app/Runner.h"

#include <cstdio>

#include "app/AutoplayBot.h"
#include "app/Script.h"
#include "platform/core/LaunchHooks.h"
#include "platform/core/World.h"
#include "platform/storage/SaveStore.h"

namespace hw {

namespace {
void Echo(const LogLine& line, bool verbose) {
    switch (line.level) {
        case LogLevel::Info:
            std::printf("%s\n", line.text.c_str());
            break;
        case LogLevel::Warning:
            std::printf("Warning: %s\n", line.text.c_str());
            break;
        case LogLevel::Error:
            std::printf("Error: %s\n", line.text.c_str());
            break;
        case LogLevel::Diag:
            if (verbose) std::fprintf(stderr, "[engine] %s\n", line.text.c_str());
            break;
    }
    // Flushed after each line, so whoever reads the output through a pipe sees it as it happens.
    std::fflush(stdout);
}

// A headless run with neither a script nor a frame count ends after 10 s of game time;
// a window runs until it is closed.
constexpr long kHeadlessDefaultFrames = 600;

// Pictures asked for where none is drawn are named before the run, not skipped silently.
void WarnOfPicturesNotTaken(const CommandLine& options, const Script& script) {
    constexpr const char* kWhy = "hollow-ward: a headless run draws no picture;";
    if (!options.screenshot.empty()) std::fprintf(stderr, "%s --screenshot ignored\n", kWhy);
    for (const Script::Command& c : script.commands())
        if (c.words[0] == "screenshot")
            std::fprintf(stderr, "%s %s:%d: screenshot ignored\n", kWhy, options.script.c_str(),
                         c.line);
}
}  // namespace

int Runner::Run(const CommandLine& options, FrontEnd& frontEnd) {
    Script script;
    if (!options.script.empty()) {
        std::string err = Script::Parse(options.script, script);
        // Arguments are checked before a World exists, so a mistake late in the script ends the
        // run at once and not after minutes of play.
        if (err.empty()) err = script.CheckArguments();
        if (!err.empty()) {
            std::fprintf(stderr, "hollow-ward: %s\n", err.c_str());
            return 2;
        }
    }
    if (frontEnd.headless()) WarnOfPicturesNotTaken(options, script);
    WorldOptions wo;
    wo.seed = options.seed;
    wo.dataDir = options.dataDir;
    wo.headless = frontEnd.headless();
    World world(wo);
    world.log().SetEcho([&](const LogLine& l) { Echo(l, options.verbose); });
    // The save key takes tens of milliseconds to derive: start it now, beside the scene load.
    world.Module<SaveStore>().Prepare();

    // Whatever way the run ends, the front end lets go of the World before it is gone.
    struct Attachment {
        FrontEnd& frontEnd;
        World& world;
        ~Attachment() { frontEnd.Detach(world); }
    };
    frontEnd.Attach(world);
    // Declared after `world` and therefore destroyed before it, on the early returns below as
    // well.
    Attachment attachment{frontEnd, world};

    LaunchOptions launch;
    launch.mode = options.mode;
    launch.sceneGiven = !options.scene.empty() || !options.sceneFile.empty();
    launch.graphics = options.graphics;
    // A scene file goes before a scene name. DefaultScene is given `launch`, so the fields above
    // must be filled in first.
    launch.scene = !options.sceneFile.empty() ? options.sceneFile
                   : !options.scene.empty()   ? options.scene
                                              : LaunchHooks::DefaultScene(launch);
    if (std::string err = LaunchHooks::RunAll(world, launch); !err.empty()) {
        std::fprintf(stderr, "hollow-ward: %s\n", err.c_str());
        return 1;
    }
    const std::string loadErr = options.sceneFile.empty()
                                    ? world.LoadSceneNow(launch.scene)
                                    : world.LoadSceneFileNow(options.sceneFile);
    if (!loadErr.empty()) {
        std::fprintf(stderr, "hollow-ward: scene load failed: %s\n", loadErr.c_str());
        return 1;
    }
    if (!options.script.empty()) world.AddFrameBeginHook([&] { script.RunDue(world); });
    // Built with or without --autoplay, since bot.failed() is asked at the end either way; only
    // with the option does it get frames.
    AutoplayBot bot(
        world, options.mode,
        [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        },
        options.autoplayUntil);
    if (options.autoplay) world.AddFrameBeginHook([&] { bot.Frame(); });

    // With the bot, the run lasts as long as its walkthroughs; a script only checks beside it.
    const bool endless = options.frames < 0 && options.script.empty() && !options.autoplay;
    // A finished script ends the run only when no bot plays; otherwise the walkthroughs would be
    // cut short.
    const bool scriptEnds = !options.script.empty() && !options.autoplay;
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        world.Step(frontEnd.BeginFrame(world));
        // Worked out after the step and before EndFrame, which needs to know the final frame to
        // write --screenshot. With --frames 3, frame 2 is the last as 2 + 1 == 3; with -1 that
        // comparison never holds. An endless headless run stops at frame 599, its 600th, which is
        // 10 s at 60 fps.
        const bool last = !world.loadError().empty() || world.quitRequested() ||
                          (scriptEnds && script.finished()) || frame + 1 == options.frames ||
                          (endless && frontEnd.headless() && frame + 1 >= kHeadlessDefaultFrames);
        frontEnd.EndFrame(world, last);
        // Checked after EndFrame, so the front end still gets its final frame. This way out sends
        // no quit message to the game.
        if (!world.loadError().empty()) {
            std::fprintf(stderr, "hollow-ward: scene load failed: %s\n", world.loadError().c_str());
            return 1;
        }
        if (last) break;
    }
    world.SendApplicationQuit();
    if (options.autoplay) bot.Stopped();
    // Only the first failure is printed, in the order script, bot, front end.
    if (script.failed()) {
        std::fprintf(stderr, "hollow-ward: %s\n", script.failure().c_str());
        return 1;
    }
    if (bot.failed()) {
        std::fprintf(stderr, "hollow-ward: %s\n", bot.failure().c_str());
        return 1;
    }
    // Asked after the last EndFrame, so a final screenshot that could not be written still changes
    // the status.
    if (std::string err = frontEnd.failure(); !err.empty()) {
        std::fprintf(stderr, "hollow-ward: %s\n", err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace hw
