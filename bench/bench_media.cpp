// Frame cost of the animation and audio modules: zombies walking on the game's zombie
// controller (root motion and part curves, a cross-fade every second), and audio sources
// with a looping clip and a one-shot every few frames; against an empty World's frame.
#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace {

using namespace hw;

WorldOptions Options() {
    WorldOptions o;
    o.seed = 1;
    return o;
}

// Counts its own updates and cross-fades on frames 60, 120, 180 and so on: 60 % 120 is not 0, so
// frame 60 goes to "run", and frame 120 goes back to "walk". BM_Zombies starts in "walk", so each
// fade is to the other state.
class Pacer : public Behaviour {
public:
    int frame = 0;
    void Update() override {
        if (++frame % 60 == 0)
            GetComponent<Animator>()->CrossFade(frame % 120 == 0 ? "walk" : "run", 0.2f);
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    World world(Options());
    world.Step();
    for (auto _ : state) world.Step(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_Zombies(benchmark::State& state) {
    World world(Options());
    std::string err;
    // Fetched once, before any zombie exists, and the one pointer is handed to each Animator
    // below.
    auto controller = world.assets().Get<AnimatorController>(world, "zombie", err);
    if (!controller) return state.SkipWithError(err.c_str());
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& z = world.CreateGameObject("Zombie" + std::to_string(i));
        GameObject& body = world.CreateGameObject("Body", &z.transform());
        world.CreateGameObject("Torso", &body.transform());
        auto& a = z.AddComponent<Animator>();
        a.controller = controller;
        a.applyRootMotion = true;
        a.Play("walk");
        // The counters all start at zero with no offset, so the zombies cross-fade in the same
        // frame, not spread over the second.
        z.AddComponent<Pacer>();
    }
    // One step outside the timed loop, so that first-frame work is not counted.
    world.Step();
    for (auto _ : state) world.Step(1.0 / 60.0);
}
BENCHMARK(BM_Zombies)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

class Knocker : public Behaviour {
public:
    std::shared_ptr<AudioClip> knock;
    int frame = 0;
    void Update() override {
        // The increment comes first, so the first knock falls on the fifth update, not the first.
        if (++frame % 5 == 0) GetComponent<AudioSource>()->PlayOneShot(knock);
    }
};

void BM_AudioSources(benchmark::State& state) {
    World world(Options());
    // Zero-filled buffers serve as clips, so no sound file is needed; the speakers share both.
    auto music = std::make_shared<AudioClip>("music", 1000, 1, std::vector<float>(3000));
    auto knock = std::make_shared<AudioClip>("knock", 1000, 1, std::vector<float>(300));
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& go = world.CreateGameObject("Speaker" + std::to_string(i));
        auto& s = go.AddComponent<AudioSource>();
        s.clip = music;
        s.loop = true;
        s.Play();
        go.AddComponent<Knocker>().knock = knock;
    }
    world.Step();
    for (auto _ : state) world.Step(1.0 / 60.0);
}
BENCHMARK(BM_AudioSources)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
