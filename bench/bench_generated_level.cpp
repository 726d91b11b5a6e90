// Generated levels of 100, 1,000 and 10,000 objects (see GeneratedLevel.h): the load from
// the scene file (navigation bake included), and a frame once the crates have come to rest.
// Each level also reports its peak memory (the process's high-water mark, reset before the
// level) and the memory it holds once loaded.
//   bench_generated_level --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "GeneratedLevel.h"
#include "ProcessCpu.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/nav/NavModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"

namespace hw {

// A prop turning round its vertical axis every frame.
class BenchSpinner : public Behaviour {
public:
    float degreesPerSecond = 45;
    void Update() override { transform().Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }
};
HW_REGISTER_COMPONENT(BenchSpinner) {
    t.Field("degreesPerSecond", &BenchSpinner::degreesPerSecond);
}

// A lamp switched on and off by a routine every `period` seconds.
class BenchBlinker : public Behaviour {
public:
    float period = 0.5f;
    void Start() override { StartRoutine(Blink()); }

private:
    Routine Blink() {
        Light* light = GetComponent<Light>();
        while (true) {
            co_await Wait(period);
            if (light) light->SetEnabled(!light->enabled());
        }
    }
};
HW_REGISTER_COMPONENT(BenchBlinker) {
    t.Field("period", &BenchBlinker::period);
}

}  // namespace hw

namespace {

using namespace hw;
using Clock = std::chrono::steady_clock;

// kB from /proc/self/status ("VmRSS", "VmHWM").
double StatusMiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string k;
    double kb = 0;
    while (in >> k) {
        if (k == key + ":") {
            in >> kb;
            return kb / 1024;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

// Resident memory now, after the allocator has handed its free pages back, so that a level
// loaded a second time is not measured as free.
double BaseMiB() {
    malloc_trim(0);
    return StatusMiB("VmRSS");
}

// Starts the high-water mark of resident memory afresh (Linux: "5" > clear_refs).
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// This run's own folder for its scene files and save data: two builds compared at once must
// not read each other's scenes. Taken away at exit.
const std::filesystem::path& RunFolder() {
    static const struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("hw-bench-generated-" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

const std::string& SceneFile(int objects) {
    static std::map<int, std::string> files;
    std::string& file = files[objects];
    if (file.empty()) {
        file = (RunFolder() / ("generated-" + std::to_string(objects) + ".json")).string();
        std::ofstream(file) << bench::GeneratedLevel::SceneJson(objects);
    }
    return file;
}

WorldOptions Options() {
    WorldOptions o;
    o.seed = 1;
    o.dataDir = (RunFolder() / "data").string();
    return o;
}

void ReportLevel(benchmark::State& state, World& world, double baseMiB) {
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["navBaked"] = world.Module<NavModule>().mesh().baked() ? 1 : 0;
    state.counters["peakMiB"] = StatusMiB("VmHWM") - baseMiB;
    state.counters["heldMiB"] = StatusMiB("VmRSS") - baseMiB;
}

// The CPU column is the benchmark thread's alone; `processCpuMs` adds the bake's threads,
// `bakeCpuMs` is the bake's share of it and `restCpuMs` everything else the load does.
void BM_GeneratedLoad(benchmark::State& state) {
    const std::string& file = SceneFile(static_cast<int>(state.range(0)));
    double cpuMs = 0;
    double bakeCpuMs = 0;
    for (auto _ : state) {
        const double base = BaseMiB();
        ResetPeakMemory();
        World world(Options());
        const double cpuStart = bench::ProcessCpuMs();
        const auto start = Clock::now();
        const std::string error = world.LoadSceneNow(file);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpuMs += bench::ProcessCpuMs() - cpuStart;
        bakeCpuMs += world.Module<NavModule>().mesh().stats().bakeCpuMilliseconds;
        if (!error.empty()) state.SkipWithError(error.c_str());
        ReportLevel(state, world, base);
    }
    auto perLoad = [](double ms) {
        return benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    };
    state.counters["processCpuMs"] = perLoad(cpuMs);
    state.counters["bakeCpuMs"] = perLoad(bakeCpuMs);
    state.counters["restCpuMs"] = perLoad(cpuMs - bakeCpuMs);
}
BENCHMARK(BM_GeneratedLoad)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A player leaving the level: the load of an empty scene in its place, which first takes the
// whole level apart (objects, physics records, the navigation mesh).
void BM_GeneratedUnload(benchmark::State& state) {
    const std::string& file = SceneFile(static_cast<int>(state.range(0)));
    const std::string empty = (RunFolder() / "empty.json").string();
    std::ofstream(empty) << R"({ "scene": "Empty", "objects": [] })";
    double cpuMs = 0;
    for (auto _ : state) {
        World world(Options());
        if (std::string error = world.LoadSceneNow(file); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double cpuStart = bench::ProcessCpuMs();
        const auto start = Clock::now();
        const std::string error = world.LoadSceneNow(empty);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpuMs += bench::ProcessCpuMs() - cpuStart;
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["unloadCpuMs"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GeneratedUnload)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The scene file's text to a document and the document freed again: the part of the load
// that is the JSON library's.
void BM_GeneratedParse(benchmark::State& state) {
    const std::string text = bench::GeneratedLevel::SceneJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        Json document = ParseJsonText(text, "generated", error);
        if (!error.empty()) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_GeneratedParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Frames once the crates sleep: the spinners turn and the lamps' routines run every frame.
void BM_GeneratedFrame(benchmark::State& state) {
    const double base = BaseMiB();
    ResetPeakMemory();
    World world(Options());
    if (std::string error = world.LoadSceneNow(SceneFile(static_cast<int>(state.range(0))));
        !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 300; ++i) world.Step(1.0 / 60.0);
    for (auto _ : state) world.Step(1.0 / 60.0);
    ReportLevel(state, world, base);
    size_t awake = 0;
    for (Rigidbody* body : world.FindObjectsOfType<Rigidbody>())
        if (!body->IsSleeping()) ++awake;
    state.counters["awakeBodies"] = static_cast<double>(awake);
    state.counters["routines"] = static_cast<double>(world.routines().runningCount());
}
BENCHMARK(BM_GeneratedFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
