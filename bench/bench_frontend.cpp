// The Sandbox scene for 300 frames drawn by the GL back end into a 1280 × 720 window (on
// this machine's GL, Mesa's software renderer here), against the same frames headless, so
// the renderer's share of a frame shows as a ratio. Each reports the median frame time.
// Runs under a display (xvfb-run) or without one on the offscreen driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderModule.h"

namespace {

constexpr int kFrames = 300;
constexpr int kWidth = 1280, kHeight = 720;
double headlessMedian = 0;

hw::WorldOptions Options(bool headless) {
    hw::WorldOptions o;
    o.seed = 1;
    o.headless = headless;
    o.dataDir = "/tmp/hw-bench-frontend";
    return o;
}

// Median of `kFrames` frames, in milliseconds; a few frames first to warm up.
double MedianFrame(const std::function<void()>& frame) {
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
    std::nth_element(ms.begin(), ms.begin() + kFrames / 2, ms.end());
    return ms[kFrames / 2];
}

void BM_SandboxHeadless(benchmark::State& state) {
    hw::World world(Options(true));
    if (!world.LoadSceneNow("Sandbox").empty()) {
        state.SkipWithError("Sandbox does not load");
        return;
    }
    for (auto _ : state) {
        const double median = MedianFrame([&] { world.Step(1.0 / 60); });
        state.SetIterationTime(median / 1000);
        state.counters["median_ms"] = median;
        headlessMedian = median;
    }
}
BENCHMARK(BM_SandboxHeadless)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SandboxWindowed(benchmark::State& state) {
    hw::DesktopWindow window;
    if (std::string err = window.Open({"bench", kWidth, kHeight, false, false}); !err.empty()) {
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
    hw::GlRenderBackend* gl = backend.get();
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    gl->SetTargetSize(w, h);
    world.app().screen = {w, h, 60};
    world.app().qualityLevel = static_cast<int>(state.range(0));
    world.Module<hw::RenderModule>().SetBackend(std::move(backend));
    if (!world.LoadSceneNow("Sandbox").empty()) {
        state.SkipWithError("Sandbox does not load");
        return;
    }
    for (auto _ : state) {
        const double median = MedianFrame([&] {
            world.Step(1.0 / 60);
            gl->Finish();  // the picture is done, not just queued
            window.Present();
        });
        state.SetIterationTime(median / 1000);
        state.counters["median_ms"] = median;
        state.counters["width"] = w;
        state.counters["height"] = h;
        if (headlessMedian > 0) state.counters["x_headless"] = median / headlessMedian;
    }
    state.SetLabel(window.description());
}
// The argument is the quality level: 0 low, 1 mid (the game's default), 2 high.
BENCHMARK(BM_SandboxWindowed)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
