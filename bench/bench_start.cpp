// From the start of a run to the end of its first frame, as the game's runner does it
// headless: the World, the launch hooks, the scene load and the first frame. The test level
// with --mode touch next to an empty scene; the run's end (the World going away) is not
// counted. The counter `second_frame_ms` is the time to the end of the second frame, where
// the saved settings are taken in (waiting for the save key if it is not derived yet). What the
// process itself adds before main (loading the program) is measured outside, e.g. `time hollow-ward
// --help`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/FrontEnd.h"
#include "app/Runner.h"

namespace {

using namespace hw;
using Clock = std::chrono::steady_clock;

// Headless frames that note when the first two end.
class FirstFrameClock final : public FrontEnd {
public:
    Clock::time_point firstFrameEnd{};
    Clock::time_point secondFrameEnd{};
    bool headless() const override { return true; }
    void Attach(World&) override {}
    double BeginFrame(World&) override { return 1.0 / 60.0; }
    void EndFrame(World&, bool) override {
        if (firstFrameEnd == Clock::time_point{})
            firstFrameEnd = Clock::now();
        else if (secondFrameEnd == Clock::time_point{})
            secondFrameEnd = Clock::now();
    }
    void Detach(World&) override {}
};

std::filesystem::path Temp(const std::string& name) {
    return std::filesystem::temp_directory_path() / name;
}

void RunToFirstFrame(benchmark::State& state, CommandLine options) {
    options.headless = true;
    options.frames = 2;
    options.seed = 1;
    options.dataDir = Temp("hw-bench-start-data").string();
    double secondFrameMs = 0;
    for (auto _ : state) {
        FirstFrameClock frontEnd;
        const auto start = Clock::now();
        if (Runner::Run(options, frontEnd) != 0) state.SkipWithError("the run failed");
        state.SetIterationTime(
            std::chrono::duration<double>(frontEnd.firstFrameEnd - start).count());
        secondFrameMs +=
            std::chrono::duration<double, std::milli>(frontEnd.secondFrameEnd - start).count();
    }
    state.counters["second_frame_ms"] =
        benchmark::Counter(secondFrameMs, benchmark::Counter::kAvgIterations);
}

void BM_StartEmptyScene(benchmark::State& state) {
    const std::string file = Temp("hw-bench-start-empty.json").string();
    std::ofstream(file) << R"({ "scene": "Empty", "objects": [] })";
    CommandLine options;
    options.sceneFile = file;
    options.mode = "touch";
    RunToFirstFrame(state, options);
}
BENCHMARK(BM_StartEmptyScene)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartTestLevelTouch(benchmark::State& state) {
    CommandLine options;
    options.scene = "TestLevel";
    options.mode = "touch";
    RunToFirstFrame(state, options);
}
BENCHMARK(BM_StartTestLevelTouch)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
