// Every scene that has a walkthrough (assets/scenes/NAME.walk.json), played headless by the
// autoplay bot in developer mode:
//   BM_Load/NAME   the scene load, navigation bake included (goal: under 50 ms);
//                  "cpu_ms" is the CPU time of every thread of the load, which a shared
//                  core does not inflate as it does the wall time; "bake_ms" the bake's part
//   BM_Frame/NAME  one 72 Hz frame of play with every zombie woken by the game's own alarm
//                  (goal: under 1 % of the frame, 0.14 ms); the level starts again whenever
//                  the bot is done or the scene changes, outside the timing (manual times
//                  throughout: the Worlds' making and going away are not counted); a frame
//                  that ends in a scene load counts up to its rendering, since BM_Load
//                  measures the load
//   BM_Play/NAME   the whole walkthrough at 60 frames a second, from the scene on to the
//                  story's end (the bot plays the scenes that follow, their loads included):
//                  "game_per_wall" is the game time played per second of wall time (goal:
//                  1000 or more); "loads_pct" the share of those loads, "frames_game_per_wall"
//                  the ratio without them
// Run with --benchmark_repetitions=5 and read the medians; the heaviest level is the one
// with the largest BM_Frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ProcessCpu.h"
#include "app/AutoplayBot.h"
#include "enemies/Enemy.h"
#include "platform/core/LaunchHooks.h"
#include "platform/core/World.h"
#include "platform/nav/NavModule.h"

namespace {

using namespace hw;
using Clock = std::chrono::steady_clock;

std::vector<std::string> WalkedScenes() {
    std::vector<std::string> names;
    World probe;
    const auto dir = std::filesystem::path(probe.assetsDir()) / "scenes";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string file = e.path().filename().string();
        const std::string suffix = ".walk.json";
        if (!file.ends_with(suffix)) continue;
        const std::string name = file.substr(0, file.size() - suffix.size());
        if (std::filesystem::exists(dir / (name + ".json"))) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The moment the frame's rendering ended (the last module to render), whether a scene load
// followed it, and the time from rendering to the end of each such load.
class RenderClock : public WorldModule {
public:
    using WorldModule::WorldModule;
    int order() const override { return std::numeric_limits<int>::max(); }
    void RenderStep() override {
        rendered = Clock::now();
        loaded = false;
    }
    void SceneLoaded(Scene&) override {
        if (rendered != Clock::time_point{})
            loadSeconds += std::chrono::duration<double>(Clock::now() - rendered).count();
        loaded = true;
    }
    Clock::time_point rendered;
    bool loaded = false;
    double loadSeconds = 0;
};

// One run as the game's runner makes it: the World, the launch hooks, the scene, the bot.
struct BotRun {
    explicit BotRun(const std::string& scene) : world(Options()), bot(world, "", [](auto&) {}) {
        LaunchOptions launch;
        launch.scene = scene;
        launch.sceneGiven = true;
        error = LaunchHooks::RunAll(world, launch);
        if (!error.empty()) return;
        const auto start = Clock::now();
        const double cpuStart = bench::ProcessCpuMs();
        error = world.LoadSceneNow(scene);
        loadSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        loadCpuMs = bench::ProcessCpuMs() - cpuStart;
        bakeMs = world.Module<NavModule>().mesh().stats().bakeMilliseconds;
        world.AddFrameBeginHook([this] { bot.Frame(); });
        world.Module<RenderClock>();
    }
    static WorldOptions Options() {
        WorldOptions o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = (std::filesystem::temp_directory_path() / "hw-bench-autoplay").string();
        return o;
    }
    void WakeZombies() {
        World::Scope scope(world);
        for (auto* enemy : world.FindObjectsOfType<ward::Enemy>()) enemy->AttackPlayer();
    }

    World world;
    AutoplayBot bot;
    std::string error;
    double loadSeconds = 0;
    double loadCpuMs = 0;
    double bakeMs = 0;
};

// Manual times: only the load counts, not the World's making or going away.
void BM_Load(benchmark::State& state, std::string scene) {
    double cpu = 0, bake = 0;
    for (auto _ : state) {
        auto run = std::make_unique<BotRun>(scene);
        if (!run->error.empty()) {
            state.SkipWithError(run->error.c_str());
            return;
        }
        state.SetIterationTime(run->loadSeconds);
        cpu += run->loadCpuMs;
        bake += run->bakeMs;
    }
    if (state.iterations() > 0) {
        const auto n = static_cast<double>(state.iterations());
        state.counters["cpu_ms"] = cpu / n;
        state.counters["bake_ms"] = bake / n;
    }
}

void BM_Frame(benchmark::State& state, std::string scene) {
    constexpr double kFrame = 1.0 / 72.0;
    auto run = std::make_unique<BotRun>(scene);
    if (!run->error.empty()) {
        state.SkipWithError(run->error.c_str());
        return;
    }
    run->world.Step(kFrame);  // every Start, then the alarm
    run->WakeZombies();
    const std::string name = run->world.activeScene().name();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        run->world.Step(kFrame);
        auto end = Clock::now();
        const RenderClock& clock = run->world.Module<RenderClock>();
        if (clock.loaded) end = clock.rendered;
        const bool sceneChanged = clock.loaded || run->world.activeScene().name() != name;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (run->bot.done() || run->world.quitRequested() || sceneChanged) {
            run = std::make_unique<BotRun>(scene);
            run->world.Step(kFrame);
            run->WakeZombies();
        }
    }
    if (state.iterations() > 0)
        state.counters["of_72Hz_frame_pct"] =
            100.0 * total / static_cast<double>(state.iterations()) / kFrame;
}

void BM_Play(benchmark::State& state, std::string scene) {
    double game = 0, wall = 0, loads = 0;
    for (auto _ : state) {
        auto run = std::make_unique<BotRun>(scene);
        const auto start = Clock::now();
        for (long frame = 0; !run->bot.done() && frame < 60L * 3600; ++frame)
            run->world.Step(1.0 / 60.0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (run->bot.failed()) {
            state.SkipWithError(run->bot.failure().c_str());
            return;
        }
        game += run->world.time().unscaledTime();
        wall += seconds;
        loads += run->world.Module<RenderClock>().loadSeconds;
    }
    if (wall > 0) state.counters["game_per_wall"] = game / wall;
    // The same without the loads of the scenes that follow: what the frames alone allow.
    if (wall > loads) state.counters["frames_game_per_wall"] = game / (wall - loads);
    if (wall > 0) state.counters["loads_pct"] = 100.0 * loads / wall;
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& scene : WalkedScenes()) {
        benchmark::RegisterBenchmark(("BM_Load/" + scene).c_str(), BM_Load, scene)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        // A fixed count: short scenes restart often, and their restarts are not timed.
        benchmark::RegisterBenchmark(("BM_Frame/" + scene).c_str(), BM_Frame, scene)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(10000);
        benchmark::RegisterBenchmark(("BM_Play/" + scene).c_str(), BM_Play, scene)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
