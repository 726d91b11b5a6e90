// The frame loop's own cost: 1,000 objects with 3 behaviours each and 200 running
// routines, stepped at 60 frames per second.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"

namespace {

using namespace hw;

// Fills a World with small behaviours whose bodies do almost nothing, so that the measured time is
// mostly the calling of Update, FixedUpdate and LateUpdate and the resuming of routines. Objects
// and routines are all made before the timed loop, and each iteration is one Step.
class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Mover : public Behaviour {
public:
    void Update() override {
        Vector3 p = transform().localPosition();
        p.x += 0.001f;
        transform().SetLocalPosition(p);
    }
};

class Physicsy : public Behaviour {
public:
    float v = 0;
    void FixedUpdate() override { v += 0.02f; }
    void LateUpdate() override { v *= 0.999f; }
};

class Waiter : public Behaviour {
public:
    // At 1/60 s a step, the 0.1 s wait spans about 6 frames and NextFrame one more, so a routine
    // resumes twice in roughly 7 frames. It never returns by itself, which keeps the load
    // constant.
    Routine Loop() {
        while (true) {
            co_await Wait(0.1);
            co_await NextFrame();
        }
    }
};

void BM_FrameLoop(benchmark::State& state) {
    WorldOptions o;
    o.seed = 1;
    World world(o);
    for (int i = 0; i < 1000; ++i) {
        GameObject& go = world.CreateGameObject("Object" + std::to_string(i));
        go.AddComponent<Ticker>();
        go.AddComponent<Mover>();
        go.AddComponent<Physicsy>();
    }
    for (int i = 0; i < 200; ++i) {
        GameObject& go = world.CreateGameObject("Waiter" + std::to_string(i));
        auto& w = go.AddComponent<Waiter>();
        w.StartRoutine(w.Loop());
    }
    world.Step();
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(world.routines().runningCount());
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
