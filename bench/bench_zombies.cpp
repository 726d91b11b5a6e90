// The zombies' share of a frame in the zombie house: 10 zombies awake, following the player
// round the yard (a path and a door ray each, every frame), 50 waiting out of sight (a sight
// ray each), the same 50 without their Enemy (the bodies alone), and the same house with no
// zombies; then the single queries a zombie makes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RatioReporter.h"
#include "enemies/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Physics.h"

namespace {

using json = hw::Json;

constexpr int kAwake = 10;
constexpr int kWaiting = 50;
constexpr float kLoopRadius = 2.5f;
constexpr float kPlayerSpeed = 1.5f;  // m/s, faster than a walking zombie
const hw::Vector3 kLoopCentre{7, 0.92f, -7};

json ZombieAt(const std::string& name, float x, float z, bool keepsFollowing) {
    json o = {{"name", name}, {"prefab", "Zombie"}, {"position", {x, 0, z}}};
    // No attack range: an awake zombie never stops to strike and paths every frame.
    if (keepsFollowing) o["overrides"] = {{".", {{"Enemy", {{"attackDistance", 0}}}}}};
    return o;
}

// The zombie house without its own zombies, with `awake` zombies in the hall and the study
// and `waiting` ones in the far garden, more than 9 m from the player's loop.
std::string HouseWith(const std::string& assets, int awake, int waiting) {
    std::string error;
    json scene = hw::ReadJsonFile(assets + "/scenes/ZombieHouse.json", error);
    for (json& root : scene["objects"]) {
        if (root["name"] != "Objects") continue;
        json kept = json::array();
        for (json& o : root["children"])
            if (!o.contains("prefab")) kept.push_back(o);
        for (int i = 0; i < awake; ++i)
            kept.push_back(i < 7 ? ZombieAt("Awake" + std::to_string(i), -3.5f + i, 6.5f, true)
                                 : ZombieAt("Awake" + std::to_string(i), 6 + (i - 7), 6, true));
        for (int i = 0; i < waiting; ++i)
            kept.push_back(ZombieAt("Waiting" + std::to_string(i), -22 + 2 * (i % 5),
                                    -11 + 1.1f * static_cast<float>(i / 5), false));
        root["children"] = kept;
    }
    const auto path =
        std::filesystem::temp_directory_path() /
        ("hw-bench-zombies-" + std::to_string(awake) + "-" + std::to_string(waiting) + ".json");
    std::ofstream(path) << scene.dump();
    return path.string();
}

struct House {
    std::unique_ptr<hw::World> world;
    hw::Transform* player = nullptr;
    std::vector<ward::Enemy*> enemies;
    double angle = 0;

    // `brainless`: the waiting zombies lose their Enemy, leaving the body's own cost
    // (animation, agent, audio sources).
    House(int awake, int waiting, bool brainless = false) {
        hw::WorldOptions options;
        options.seed = 7;
        options.dataDir = "/tmp/hw-bench-zombies";
        world = std::make_unique<hw::World>(options);
        if (!world->LoadSceneNow(HouseWith(world->assetsDir(), awake, waiting)).empty()) return;
        player = &world->Find("Player")->transform();
        for (ward::Enemy* e : world->Find("Objects")->GetComponentsInChildren<ward::Enemy>()) {
            if (brainless && e->wait && !e->gameObject().name().starts_with("Awake")) {
                world->Destroy(*e);
                // Nobody takes the idle's (still) root motion any more.
                e->GetComponent<hw::Animator>()->applyRootMotion = false;
            } else
                enemies.push_back(e);
        }
        world->Step();
        for (ward::Enemy* e : enemies)
            if (e->gameObject().name().starts_with("Awake")) e->AttackPlayer();
        for (int i = 0; i < 300; ++i) Frame();  // under way: out of the house, into the yard
    }
    // The player walks round the loop; then one frame.
    void Frame() {
        angle += kPlayerSpeed / kLoopRadius / 60.0;
        player->SetPosition(kLoopCentre + hw::Vector3(static_cast<float>(std::cos(angle)), 0,
                                                      static_cast<float>(std::sin(angle))) *
                                              kLoopRadius);
        world->Step();
    }
    int Count(bool following) const {
        int n = 0;
        for (const ward::Enemy* e : enemies) n += following ? !e->wait : e->wait;
        return n;
    }
};

void Frames(benchmark::State& state, int awake, int waiting, bool brainless = false) {
    House h(awake, waiting, brainless);
    if (!h.player) return state.SkipWithError("the zombie house did not load");
    hw::World::Scope scope(*h.world);
    for (auto _ : state) h.Frame();
    if (h.Count(true) != awake || h.Count(false) != (brainless ? 0 : waiting))
        state.SkipWithError("a waiting zombie saw the player, or an awake one fell asleep");
    state.counters["zombies"] = static_cast<double>(h.enemies.size());
}

void BM_FrameNoZombies(benchmark::State& state) {
    Frames(state, 0, 0);
}
BENCHMARK(BM_FrameNoZombies)->Unit(benchmark::kMicrosecond);

void BM_FrameTenAwake(benchmark::State& state) {
    Frames(state, kAwake, 0);
}
BENCHMARK(BM_FrameTenAwake)->Unit(benchmark::kMicrosecond);

void BM_FrameFiftyWaiting(benchmark::State& state) {
    Frames(state, 0, kWaiting);
}
BENCHMARK(BM_FrameFiftyWaiting)->Unit(benchmark::kMicrosecond);

void BM_FrameFiftyBodies(benchmark::State& state) {
    Frames(state, 0, kWaiting, true);
}
BENCHMARK(BM_FrameFiftyBodies)->Unit(benchmark::kMicrosecond);

// One zombie's queries, from the study to the player in the yard.
struct Queries {
    House house{1, 0};
    hw::NavAgent* agent = nullptr;
    Queries() {
        if (!house.player) return;
        agent = house.enemies.front()->GetComponent<hw::NavAgent>();
        agent->transform().SetPosition({6, 0, 6});
    }
};

Queries& TheQueries() {
    static Queries q;
    return q;
}

void BM_PathToPlayer(benchmark::State& state) {
    Queries& q = TheQueries();
    if (!q.agent) return state.SkipWithError("the zombie house did not load");
    hw::World::Scope scope(*q.house.world);
    hw::NavPath path;
    for (auto _ : state) {
        q.agent->CalculatePath(q.house.player->position(), path);
        benchmark::DoNotOptimize(path);
    }
    if (path.status != hw::NavPathStatus::Complete) state.SkipWithError("no complete path");
}
BENCHMARK(BM_PathToPlayer)->Unit(benchmark::kMicrosecond);

// The 1.7 m door ray and the 9 m sight ray.
void Ray(benchmark::State& state, hw::Vector3 direction, float length) {
    Queries& q = TheQueries();
    if (!q.agent) return state.SkipWithError("the zombie house did not load");
    hw::World::Scope scope(*q.house.world);
    const hw::Vector3 from = q.agent->transform().position() + hw::Vector3(0, 1, 0);
    hw::RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(hw::Physics::Raycast(from, direction, hit, length));
}

void BM_DoorRay(benchmark::State& state) {
    Ray(state, {-1, 0, 0}, 1.7f);
}
BENCHMARK(BM_DoorRay)->Unit(benchmark::kMicrosecond);

void BM_SightRay(benchmark::State& state) {
    Ray(state, {-1, 0, -1}, 9);
}
BENCHMARK(BM_SightRay)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    using R = hw::bench::RatioReporter;
    return hw::bench::RunWithRatio(
        argc, argv,
        R({{"BM_FrameTenAwake", "BM_FrameNoZombies", "frame with 10 awake zombies / none"},
           {"BM_FrameFiftyWaiting", "BM_FrameNoZombies", "frame with 50 waiting zombies / none"},
           {"BM_FrameFiftyBodies", "BM_FrameNoZombies", "frame with 50 zombie bodies / none"}}));
}
