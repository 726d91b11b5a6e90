// Render model costs per frame on a level-sized scene: finding the main camera (the reticle
// and the interaction controller ask every frame), gathering the draw lists for the back
// end, and a pointer press and release over a menu. Goal: each well under a millisecond,
// a small part of a 16.7 ms frame, for 2000 objects and a 200-element menu.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/render/Button.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasSystem.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIRect.h"

namespace {

hw::WorldOptions Options() {
    hw::WorldOptions o;
    o.seed = 1;
    o.dataDir = "/tmp/hw-bench-render";
    return o;
}

// A house: rooms of furniture (meshes, some lights) under a few roots, the camera last.
void BuildLevel(hw::World& world, int objects) {
    for (int room = 0; room < objects / 100; ++room) {
        hw::GameObject& r = world.CreateGameObject("Room");
        for (int i = 0; i < 99; ++i) {
            hw::GameObject& item = world.CreateGameObject("Item", &r.transform());
            item.AddComponent<hw::MeshRenderer>();
            if (i % 20 == 0) item.AddComponent<hw::Light>();
        }
    }
    hw::GameObject& eye = world.CreateGameObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<hw::Camera>();
}

void BM_MainCamera(benchmark::State& state) {
    hw::World world(Options());
    BuildLevel(world, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(hw::Camera::main());
}
BENCHMARK(BM_MainCamera)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_CollectDrawLists(benchmark::State& state) {
    hw::World world(Options());
    BuildLevel(world, static_cast<int>(state.range(0)));
    auto& render = world.Module<hw::RenderModule>();
    for (auto _ : state) {
        render.Collect();
        benchmark::DoNotOptimize(render.meshRenderers().data());
    }
}
BENCHMARK(BM_CollectDrawLists)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_MenuClick(benchmark::State& state) {
    hw::World world(Options());
    hw::GameObject& root = world.CreateGameObject("Menu");
    root.AddComponent<hw::Canvas>();
    const int buttons = static_cast<int>(state.range(0)) / 2;
    for (int i = 0; i < buttons; ++i) {
        hw::GameObject& b = world.CreateGameObject("Button", &root.transform());
        auto& r = b.AddComponent<hw::UIRect>();
        r.anchoredPosition = {static_cast<float>(i % 10) * 60 - 300,
                              static_cast<float>(i / 10) * 30 - 300};
        r.size = {50, 20};
        b.AddComponent<hw::Image>();
        b.AddComponent<hw::Button>();
        hw::GameObject& text = world.CreateGameObject("Text", &b.transform());
        text.AddComponent<hw::TextLabel>().text = "Option";
    }
    auto& ui = world.Module<hw::CanvasSystem>();
    for (auto _ : state) {
        ui.PointerDown({640, 360});
        benchmark::DoNotOptimize(ui.PointerUp({640, 360}));
    }
}
BENCHMARK(BM_MenuClick)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
