// Per-frame cost of the animated lights: 100 lights carrying light behaviours of every
// kind, next to 100 lights without behaviours, each in a World of its own, stepped frame by
// frame headless. The ratio printed at the end is behaviours ÷ plain lights (medians with
// --benchmark_repetitions); the difference is what the behaviours add to a frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "RatioReporter.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "props/Blink.h"
#include "props/BlinkBehavior.h"
#include "props/CalmEmergency.h"
#include "props/Candle.h"
#include "props/DualColor.h"
#include "props/DualColorSimple.h"
#include "props/Fire.h"
#include "props/FireBehavior.h"
#include "props/Flicker.h"
#include "props/FlickerBehavior.h"
#include "props/HorrorFlicker.h"
#include "props/IntenseEmergency.h"
#include "props/MoveBetween.h"
#include "props/MoveOneWay.h"
#include "props/PoliceBehavior.h"
#include "props/Thunder.h"
#include "props/ThunderWindow.h"
#include "props/Torch.h"
#include "props/VolatileFire.h"

namespace {

// Two benchmarks run the same frame loop, one with light behaviours attached and one without, so
// the only difference between them is what the street builder adds to each lamp. A table of small
// functions, one per kind, puts a behaviour on an object, and the builder deals the kinds out in
// turn. World building and the first frames lie outside the timed loop. The custom main passes
// both results to a reporter that sets one against the other.
constexpr int kLights = 100;

// Both benchmarks use the same seed, so they start from the same random state. They can share the
// data folder because each World is a local of its run and is gone before the next one is built.
hw::WorldOptions Options() {
    hw::WorldOptions o;
    o.seed = 1;
    o.dataDir = "/tmp/hw-bench-props";
    return o;
}

// One entry per member of the family, the busy settings switched on.
std::vector<std::function<void(hw::GameObject&, hw::GameObject& target)>> Kinds() {
    // The tag carries only a type: T is read from it, and its value is never used. The returned
    // lambda captures nothing, so it stays valid after this function returns.
    auto plain = [](auto tag) {
        using T = typename decltype(tag)::type;
        return [](hw::GameObject& go, hw::GameObject&) { go.AddComponent<T>(); };
    };
    auto moving = [](auto tag) {
        using T = typename decltype(tag)::type;
        return [](hw::GameObject& go, hw::GameObject& target) {
            // Movers share one target object, which must live as long as they do; it belongs to
            // the same World.
            go.AddComponent<T>().targetLocation = target;
        };
    };
    return {plain(std::type_identity<ward::Candle>{}),
            plain(std::type_identity<ward::Torch>{}),
            plain(std::type_identity<ward::CalmEmergency>{}),
            plain(std::type_identity<ward::IntenseEmergency>{}),
            plain(std::type_identity<ward::Fire>{}),
            plain(std::type_identity<ward::VolatileFire>{}),
            plain(std::type_identity<ward::Flicker>{}),
            plain(std::type_identity<ward::HorrorFlicker>{}),
            plain(std::type_identity<ward::Blink>{}),
            plain(std::type_identity<ward::BlinkBehavior>{}),
            plain(std::type_identity<ward::FlickerBehavior>{}),
            plain(std::type_identity<ward::PoliceBehavior>{}),
            plain(std::type_identity<ward::Thunder>{}),
            plain(std::type_identity<ward::ThunderWindow>{}),
            plain(std::type_identity<ward::DualColor>{}),
            plain(std::type_identity<ward::DualColorSimple>{}),
            moving(std::type_identity<ward::MoveBetween>{}),
            moving(std::type_identity<ward::MoveOneWay>{}),
            [](hw::GameObject& go, hw::GameObject&) {
                // The other kinds run with their default settings; only this one has options
                // switched on.
                auto& f = go.AddComponent<ward::FireBehavior>();
                f.dualMode = f.windSimulation = f.moveAround = true;
            }};
}

void BuildStreet(hw::World& world, bool behaviours) {
    hw::GameObject& target = world.CreateGameObject("Target");
    target.transform().SetPosition({10, 3, 0});
    const auto kinds = Kinds();
    for (int i = 0; i < kLights; ++i) {
        hw::GameObject& go = world.CreateGameObject("Lamp");
        // The lamps form a 10 x 10 grid at height 3: lamp 37 stands at x 7, z 3. The target at x
        // 10 lies just outside it, so no mover starts on its goal.
        go.transform().SetPosition({static_cast<float>(i % 10), 3, static_cast<float>(i / 10)});
        go.AddComponent<hw::Light>();
        // With 19 kinds and 100 lamps, the first five kinds get six lamps each and the rest five;
        // FireBehavior, at index 18, lands on lamps 18, 37, 56, 75 and 94.
        if (behaviours) kinds[static_cast<size_t>(i) % kinds.size()](go, target);
    }
    world.Steps(2);  // past the first frame's starts
}

void Frames(benchmark::State& state, bool behaviours) {
    hw::World world(Options());
    BuildStreet(world, behaviours);
    // The World carries on from one iteration to the next, so the timing averages over successive
    // moments of the animations, not one repeated frame.
    for (auto _ : state) world.Step();
}

void BM_FrameWithLightBehaviours(benchmark::State& state) {
    Frames(state, true);
}
BENCHMARK(BM_FrameWithLightBehaviours)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPlainLights(benchmark::State& state) {
    Frames(state, false);
}
BENCHMARK(BM_FrameWithPlainLights)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The first two strings must match the registered function names, and the 100 in the label is
    // plain text that does not follow kLights.
    return hw::bench::RunWithRatio(
        argc, argv,
        hw::bench::RatioReporter("BM_FrameWithLightBehaviours", "BM_FrameWithPlainLights",
                                 "frame with 100 light behaviours / frame with 100 plain lights"));
}
