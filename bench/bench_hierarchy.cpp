// What the hierarchy's changes and searches cost as a level grows: switching objects off
// and on while many routines run elsewhere, and finding the main camera, which the
// reticle, the player and others ask for every frame.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace {

using namespace hw;

class Lamp : public Behaviour {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class Waiter : public Behaviour {
public:
    Routine Loop() {
        while (true) co_await Wait(0.1);
    }
};

WorldOptions Options() {
    WorldOptions o;
    o.seed = 1;
    return o;
}

// Each iteration switches `range(0)` lamps off and on again while 2,000 routines run on
// other objects, which deactivation must leave alone.
void BM_ToggleLampsBesideRoutines(benchmark::State& state) {
    World world(Options());
    for (int i = 0; i < 2000; ++i) {
        auto& w = world.CreateGameObject("Waiter" + std::to_string(i)).AddComponent<Waiter>();
        w.StartRoutine(w.Loop());
    }
    std::vector<GameObject*> lamps;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& lamp = world.CreateGameObject("Lamp" + std::to_string(i));
        lamp.AddComponent<Lamp>();
        lamps.push_back(&lamp);
    }
    world.Step();
    for (auto _ : state) {
        for (GameObject* lamp : lamps) lamp->SetActive(false);
        for (GameObject* lamp : lamps) lamp->SetActive(true);
    }
    state.counters["routines"] = static_cast<double>(world.routines().runningCount());
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_ToggleLampsBesideRoutines)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 1,000 objects before the camera, which sits last, as a player rig loaded after the level.
void MakeLevelWithCamera(World& world) {
    for (int i = 0; i < 1000; ++i) {
        GameObject& go = world.CreateGameObject("Prop" + std::to_string(i));
        go.AddComponent<Lamp>();
    }
    GameObject& head = world.CreateGameObject("Head");
    GameObject& eye = world.CreateGameObject("Camera", &head.transform());
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    world.Step();
}

void BM_MainCamera(benchmark::State& state) {
    World world(Options());
    MakeLevelWithCamera(world);
    for (auto _ : state) benchmark::DoNotOptimize(Camera::main());
}
BENCHMARK(BM_MainCamera);

// A tag changes before every lookup: the worst case, where each lookup searches again.
void BM_MainCameraAfterATagChange(benchmark::State& state) {
    World world(Options());
    MakeLevelWithCamera(world);
    GameObject* prop = world.Find("Prop500");
    bool flip = false;
    for (auto _ : state) {
        prop->SetTag((flip = !flip) ? "Objects" : "Untagged");
        benchmark::DoNotOptimize(Camera::main());
    }
}
BENCHMARK(BM_MainCameraAfterATagChange);

}  // namespace

BENCHMARK_MAIN();
