// What a level's crates cost as their number grows: registering them at load, and a physics
// step once they have come to rest. Crates stand on a grid on one floor, every fifth one with
// a second crate on top, a trigger volume over every tenth row, so that resting contacts of
// every kind (crate on floor, crate on crate, crate in a trigger) are in play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using hw::Vector3;

constexpr float kSpacing = 2.0f;

std::unique_ptr<hw::World> EmptyLevel(int crates) {
    hw::WorldOptions options;
    options.seed = 7;
    options.dataDir = "/tmp/hw-bench-physics";
    auto world = std::make_unique<hw::World>(options);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(crates))));
    const float extent = side * kSpacing;
    hw::GameObject& floor = world->CreateGameObject("Floor");
    floor.transform().SetPosition({extent / 2, -0.5f, extent / 2});
    floor.AddComponent<hw::BoxCollider>().size = {extent + 4, 1, extent + 4};
    for (int row = 0; row < side; row += 10) {
        hw::GameObject& volume = world->CreateGameObject("Volume");
        volume.transform().SetPosition({extent / 2, 1, row * kSpacing});
        auto& box = volume.AddComponent<hw::BoxCollider>();
        box.size = {extent + 4, 2, 1};
        box.SetIsTrigger(true);
    }
    world->Module<hw::PhysicsWorld>().SyncTransforms();
    return world;
}

hw::Rigidbody* AddCrate(hw::World& world, Vector3 at) {
    hw::GameObject& crate = world.CreateGameObject("Crate");
    crate.transform().SetPosition(at);
    crate.AddComponent<hw::BoxCollider>();  // a metre, as the loader would have set it
    return &crate.AddComponent<hw::Rigidbody>();
}

std::vector<hw::Rigidbody*> AddCrates(hw::World& world, int crates) {
    std::vector<hw::Rigidbody*> bodies;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(crates))));
    for (int i = 0; i < crates; ++i) {
        const float x = (i % side) * kSpacing, z = (i / side) * kSpacing;
        const bool stacked = i % 5 == 4;
        const int base = stacked ? i - 1 : i;
        const float bx = (base % side) * kSpacing, bz = (base / side) * kSpacing;
        bodies.push_back(AddCrate(world, stacked ? Vector3{bx, 1.5f, bz} : Vector3{x, 0.5f, z}));
    }
    return bodies;
}

// Loading: the crates' colliders and bodies join the physics world one after another.
void BM_AddCrates(benchmark::State& state) {
    const int crates = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = EmptyLevel(crates);
        hw::World::Scope scope(*world);
        state.ResumeTiming();
        AddCrates(*world, crates);
        world->Module<hw::PhysicsWorld>().SyncTransforms();  // as the first frame begins
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["per crate"] = benchmark::Counter(
        crates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddCrates)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A level whose crates have all come to rest, built once for every run of a size.
struct RestingLevel {
    std::unique_ptr<hw::World> world;
    std::vector<hw::Rigidbody*> bodies;
    bool resting = false;

    explicit RestingLevel(int crates) : world(EmptyLevel(crates)) {
        hw::World::Scope scope(*world);
        bodies = AddCrates(*world, crates);
        hw::PhysicsWorld& physics = world->Module<hw::PhysicsWorld>();
        physics.SyncTransforms();
        for (int i = 0; i < 600 && !resting; ++i) {
            physics.PhysicsStep();
            resting = asleep() == crates;
        }
    }
    int asleep() const {
        int n = 0;
        for (hw::Rigidbody* b : bodies) n += b->IsSleeping();
        return n;
    }
};

// One physics step with every crate asleep.
void BM_StepResting(benchmark::State& state) {
    static std::map<int, std::unique_ptr<RestingLevel>> levels;
    const int crates = static_cast<int>(state.range(0));
    auto& level = levels[crates];
    if (!level) level = std::make_unique<RestingLevel>(crates);
    if (!level->resting) return state.SkipWithError("the crates do not come to rest");
    hw::World::Scope scope(*level->world);
    hw::PhysicsWorld& physics = level->world->Module<hw::PhysicsWorld>();
    for (auto _ : state) physics.PhysicsStep();
    state.counters["asleep"] = level->asleep();
    state.counters["pairs"] = static_cast<double>(physics.contactPairs().size());
}
BENCHMARK(BM_StepResting)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
