// Frames of the Sandbox and of a room lit by four shadowed spots, drawn by the GL back end
// into a 1280 × 720 window (Mesa's software renderer on these machines) at each graphics
// level, against the same frames headless; then at the high level with one part of the
// picture left out at a time, so that each part's share of the frame shows. Each run
// reports the median frame time; the table at the end takes the median over repetitions
// (--benchmark_repetitions). Runs under a display (xvfb-run) or on the offscreen driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "MedianReporter.h"
#include "platform/core/World.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderModule.h"

namespace {

// Times whole frames, not single draw calls: main registers a headless run, one run per quality
// level and one per left-out feature for each scene. Each run builds its own World, steps it
// through MedianFrame and hands the median over as its manual time. ShareReporter collects these
// times and finds them again by benchmark name, so the names built in main and those looked up in
// Finalize have to stay the same.
constexpr int kFrames = 120;
constexpr int kWidth = 1280, kHeight = 720;
// The position in this array is the number given to qualityLevel, so the order matters: "high" is
// 2, the level that the runs without one part pass directly.
const char* const kLevels[] = {"low", "mid", "high"};

// A 6 × 6 m room: planks, wallpaper and plaster with relief, four ceiling lamps whose spots
// each throw a shadow of the furniture under them.
const char* const kFourSpotRoom = R"({
  "scene": "FourSpots",
  "settings": { "ambient": { "sky": [0.05, 0.05, 0.065], "ground": [0.03, 0.025, 0.02] },
                "fog": { "color": [0.01, 0.01, 0.015], "density": 0.04 } },
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [-2.6, 1.7, -2.6], "rotation": [18, 45, 0],
      "components": [ { "type": "Camera", "fieldOfView": 65, "near": 0.05, "far": 40 },
                      { "type": "PostProcessing", "bloom": 0.4, "vignette": 0.35 } ] },
    { "name": "Floor", "scale": [6, 1, 6],
      "components": [ { "type": "MeshRenderer", "mesh": "plane", "texture": "texture:planks", "tiling": 0.8, "bump": 0.004 } ] },
    { "name": "Ceiling", "position": [0, 2.6, 0], "scale": [6, 0.05, 6],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "texture": "texture:plaster", "tiling": 0.5 } ] },
    { "name": "Wall North", "position": [0, 1.3, 3], "scale": [6, 2.6, 0.1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "texture": "texture:wallpaper", "tiling": 0.6, "bump": 0.003 } ] },
    { "name": "Wall East", "position": [3, 1.3, 0], "scale": [0.1, 2.6, 6],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "texture": "texture:wallpaper", "tiling": 0.6, "bump": 0.003 } ] },
    { "name": "Wall West", "position": [-3, 1.3, 0], "scale": [0.1, 2.6, 6],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "texture": "texture:wallpaper", "tiling": 0.6, "bump": 0.003 } ] },
    { "name": "Wall South", "position": [0, 1.3, -3], "scale": [6, 2.6, 0.1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "texture": "texture:wallpaper", "tiling": 0.6, "bump": 0.003 } ] },
    { "name": "Spot 1", "position": [-1.5, 2.5, -1.5], "rotation": [90, 0, 0],
      "components": [ { "type": "Light", "kind": "spot", "color": [1, 0.82, 0.6, 1], "intensity": 2, "range": 6, "spotAngle": 100 } ] },
    { "name": "Spot 2", "position": [1.5, 2.5, -1.5], "rotation": [90, 0, 0],
      "components": [ { "type": "Light", "kind": "spot", "color": [1, 0.82, 0.6, 1], "intensity": 2, "range": 6, "spotAngle": 100 } ] },
    { "name": "Spot 3", "position": [-1.5, 2.5, 1.5], "rotation": [90, 0, 0],
      "components": [ { "type": "Light", "kind": "spot", "color": [1, 0.82, 0.6, 1], "intensity": 2, "range": 6, "spotAngle": 100 } ] },
    { "name": "Spot 4", "position": [1.5, 2.5, 1.5], "rotation": [90, 0, 0],
      "components": [ { "type": "Light", "kind": "spot", "color": [1, 0.82, 0.6, 1], "intensity": 2, "range": 6, "spotAngle": 100 } ] },
    { "name": "Chair", "position": [-1.4, 0, -1.3], "rotation": [0, 30, 0],
      "components": [ { "type": "MeshRenderer", "model": "mesh:chair" } ] },
    { "name": "Table", "position": [1.5, 0, -1.5],
      "components": [ { "type": "MeshRenderer", "model": "mesh:table" } ] },
    { "name": "Bed", "position": [-1.6, 0, 1.6], "rotation": [0, 90, 0],
      "components": [ { "type": "MeshRenderer", "model": "mesh:bed" } ] },
    { "name": "Zombie", "position": [1.4, 0, 1.4], "rotation": [0, 215, 0],
      "components": [ { "type": "MeshRenderer", "model": "mesh:zombie_legs" } ],
      "children": [ { "name": "Torso", "position": [0, 1.0, 0],
                      "components": [ { "type": "MeshRenderer", "model": "mesh:zombie_torso" } ] } ] }
  ]
})";

// Writes the room to disk because the scene is loaded by file path. The file is written anew at
// each start, so an edit to the text above takes effect at once. The temporary stream closes at
// the end of its statement, so the text is complete before the path is returned.
std::string FourSpotRoomFile() {
    const std::filesystem::path dir = "/tmp/hw-bench-frontend";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "FourSpots.json";
    std::ofstream(file) << kFourSpotRoom;
    return file.string();
}

hw::WorldOptions Options(bool headless) {
    hw::WorldOptions o;
    o.seed = 1;
    o.headless = headless;
    o.dataDir = "/tmp/hw-bench-frontend";
    return o;
}

// Median of `kFrames` frames, in milliseconds; a few frames first to warm up.
double MedianFrame(const std::function<void()>& frame) {
    // With the 10 untimed frames a run plays 130 steps of 1/60 s, about 2.2 s of game time. Every
    // configuration thus times the same stretch of the scene, which is what makes the levels
    // comparable.
    for (int i = 0; i < 10; ++i) frame();
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    // Only the middle element has to be in its place, so a full sort is not needed. With 120
    // frames this is index 60, the upper of the two middle values. A median keeps a few slow
    // frames from shifting the result.
    std::nth_element(ms.begin(), ms.begin() + kFrames / 2, ms.end());
    return ms[kFrames / 2];
}

// The baseline: the same steps without a window or a GL back end. `scene` is either a scene's name
// or the path of a scene file.
void Headless(benchmark::State& state, const std::string& scene) {
    hw::World world(Options(true));
    if (std::string err = world.LoadSceneNow(scene); !err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (auto _ : state) {
        const double median = MedianFrame([&] { world.Step(1.0 / 60); });
        // Manual time is given in seconds and the median is in milliseconds. One iteration
        // therefore reports the time of one typical frame, not of all the frames it ran.
        state.SetIterationTime(median / 1000);
    }
}

void Windowed(benchmark::State& state, const std::string& scene, int level,
              hw::GlRenderer::Features features) {
    // Declared before the world so that it is destroyed after it: the world takes over the GL back
    // end, which needs the window's context while it is being torn down.
    hw::DesktopWindow window;
    if (std::string err = window.Open({"bench", kWidth, kHeight, false, false}); !err.empty()) {
        // Without a display the run is skipped rather than the program ended. The reporter keeps
        // no time for a failed run, so its summary rows are left out while the headless figure
        // still appears.
        state.SkipWithError(("no GL window: " + err).c_str());
        return;
    }
    hw::World world(Options(false));
    std::string error;
    auto backend = hw::GlRenderBackend::Create(error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Taken before the move below, which leaves `backend` empty; the pointer is still needed to
    // call Finish in each frame.
    hw::GlRenderBackend* gl = backend.get();
    int w = 0, h = 0;
    // The size is asked back from the window instead of taken from kWidth and kHeight, and it is
    // reported in the counters, so that a result shows how many pixels it was measured with.
    window.DrawableSize(w, h);
    gl->SetTargetSize(w, h);
    gl->SetFeatures(features);
    world.app().screen = {w, h, 60};
    world.app().qualityLevel = level;
    world.Module<hw::RenderModule>().SetBackend(std::move(backend));
    if (std::string err = world.LoadSceneNow(scene); !err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (auto _ : state) {
        const double median = MedianFrame([&] {
            world.Step(1.0 / 60);
            gl->Finish();  // the picture is done, not just queued
            window.Present();
        });
        state.SetIterationTime(median / 1000);
        state.counters["width"] = w;
        state.counters["height"] = h;
    }
    state.SetLabel(window.description());
}

// Pairs the name shown in the table with a pointer to the flag to switch off, so that one loop in
// main can handle every part. A new entry in the list below gets its benchmark and its summary row
// with no other change.
struct LeftOut {
    const char* name;
    bool hw::GlRenderer::Features::*feature;
};
const LeftOut kLeftOut[] = {
    {"shadows", &hw::GlRenderer::Features::shadows},
    {"textures+bump", &hw::GlRenderer::Features::textures},
    {"tone map", &hw::GlRenderer::Features::toneMap},
    {"fog+vignette", &hw::GlRenderer::Features::fogAndVignette},
    {"bloom", &hw::GlRenderer::Features::bloom},
};

// After the usual table: per scene, each level's frame next to the headless one, and each
// part's share of the high level's frame (what leaving it out saves).
class ShareReporter : public hw::bench::MedianReporter {
public:
    explicit ShareReporter(std::vector<std::string> scenes) : scenes_(std::move(scenes)) {}

    // Median gives 0 for a benchmark that was filtered out or failed, and the checks for > 0 then
    // drop the row instead of dividing by zero.
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const std::string& scene : scenes_) {
            const double headless = Median(scene + "/headless");
            std::printf("\n%s: headless %.4f ms\n", scene.c_str(), headless);
            for (const char* level : kLevels) {
                const double ms = Median(scene + "/" + level);
                if (ms > 0 && headless > 0)
                    std::printf("  %-5s %7.2f ms  %8.0f x headless\n", level, ms, ms / headless);
            }
            const double all = Median(scene + "/high");
            for (const LeftOut& part : kLeftOut) {
                // If the high frame takes 20 ms and the one without shadows 15 ms, shadows are
                // shown as 100 * (20 - 15) / 20 = 25 %. Each part is left out alone, so the shares
                // need not add up to 100, and noise can make a small one negative.
                const double without = Median(scene + "/high/without " + part.name);
                if (all > 0 && without > 0)
                    std::printf("  %-14s %5.1f %% of the high frame (%.2f ms without)\n", part.name,
                                100 * (all - without) / all, without);
            }
        }
    }

private:
    std::vector<std::string> scenes_;
};

// One iteration is enough since it already holds a median of many frames; more samples come from
// repetitions. The unit has to stay milliseconds, because the reporter reads times in the
// benchmark's unit and prints them as ms.
void Register(const std::string& name, const std::function<void(benchmark::State&)>& run) {
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    // First the name used in benchmark names and in the summary, then what LoadSceneNow is given.
    const std::vector<std::pair<std::string, std::string>> scenes = {
        {"Sandbox", "Sandbox"}, {"FourSpots", FourSpotRoomFile()}};
    for (const auto& [name, scene] : scenes) {
        // The lambdas run later, from RunSpecifiedBenchmarks, and so hold copies of the loop's
        // values.
        Register(name + "/headless", [scene](benchmark::State& s) { Headless(s, scene); });
        for (int level = 0; level < 3; ++level)
            Register(name + "/" + kLevels[level],
                     [scene, level](benchmark::State& s) { Windowed(s, scene, level, {}); });
        for (const LeftOut& part : kLeftOut)
            Register(name + "/high/without " + part.name, [scene, part](benchmark::State& s) {
                // Starts from the same defaults as the plain level runs, which pass {}, so the two
                // differ in this one flag only.
                hw::GlRenderer::Features features;
                features.*part.feature = false;
                Windowed(s, scene, 2, features);
            });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<std::string> names;
    for (const auto& [name, scene] : scenes) names.push_back(name);
    ShareReporter reporter(names);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
