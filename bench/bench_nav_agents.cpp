// Ten navigation agents in a house-sized level scene: loading it (the navigation mesh is
// baked from its static box colliders), one frame's agent moves, and a frame in which every
// agent also paths to a moving target, as following enemies do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "NavHouse.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavModule.h"

namespace {

using bench::House;
using bench::kCell;
using bench::kCells;
using hw::NavAgent;
using hw::NavModule;
using hw::NavPath;
using hw::Vector3;

constexpr int kAgents = 10;
constexpr float kWalkSpeed = 1.4f;  // a zombie's walk, fed in as root motion

Vector3 CellCentre(int cx, int cz) {
    return {(cx + 0.5f) * kCell, 0, (cz + 0.5f) * kCell};
}

// The bench house as a scene file: a static box collider per box, and ten zombies in the
// rooms along two opposite walls.
const std::string& HouseScene() {
    static const std::string path = [] {
        const House house;
        hw::Json objects = hw::Json::array();
        for (size_t i = 0; i < house.boxes.size(); ++i) {
            const House::Box& b = house.boxes[i];
            objects.push_back({{"name", "Box_" + std::to_string(i)},
                               {"static", true},
                               {"position", {b.centre.x, b.centre.y, b.centre.z}},
                               {"rotation", {0, b.yaw, 0}},
                               {"components",
                                {{{"type", "BoxCollider"},
                                  {"size", {2 * b.half.x, 2 * b.half.y, 2 * b.half.z}}}}}});
        }
        for (int row : {0, kCells - 1}) {
            for (int cx : {0, 1, 2, 4, 5}) {
                const Vector3 at = CellCentre(cx, row);
                objects.push_back(
                    {{"name", "Zombie"},
                     {"position", {at.x, at.y, at.z}},
                     {"components",
                      {{{"type", "NavAgent"}, {"stoppingDistance", 2}, {"autoBraking", false}}}}});
            }
        }
        const hw::Json scene = {{"scene", "BenchHouse"},
                                {"settings",
                                 {{"navigation",
                                   {{"agentRadius", 0.3},
                                    {"agentHeight", 1.8},
                                    {"maxClimb", 0.35},
                                    {"maxSlope", 45}}}}},
                                {"objects", objects}};
        const auto dir = std::filesystem::temp_directory_path() / "hw-bench";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "BenchHouse.json").string();
        std::ofstream(file) << scene.dump();
        return file;
    }();
    return path;
}

// The house scene loaded, each zombie sent to the mirrored room across the house.
struct Level {
    hw::World world;
    NavModule& nav = world.Module<NavModule>();
    std::vector<NavAgent*> agents;
    std::vector<Vector3> homes, goals;
    std::string error;

    Level() {
        error = world.LoadSceneNow(HouseScene());
        if (!error.empty()) return;
        agents = world.FindObjectsOfType<NavAgent>();
        for (NavAgent* agent : agents) {
            const Vector3 at = agent->transform().position();
            homes.push_back(at);
            goals.push_back({bench::kSize - at.x, 0, bench::kSize - at.z});
            agent->SetDestination(goals.back());
        }
        world.Step(1.0 / 60.0);  // gives the frame its time step
    }

    bool ready() const {
        if (!error.empty() || static_cast<int>(agents.size()) != kAgents) return false;
        for (const NavAgent* a : agents)
            if (a->pathStatus() != hw::NavPathStatus::Complete) return false;
        return true;
    }

    // Agents that arrived turn round, so that every frame measured has ten walking agents.
    void TurnArrivedAgents() {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavAgent& a = *agents[i];
            if (a.remainingDistance() > a.stoppingDistance + 0.01f) continue;
            std::swap(homes[i], goals[i]);
            a.SetDestination(goals[i]);
        }
    }
};

void BM_SceneLoad(benchmark::State& state) {
    hw::World world;
    const std::string& scene = HouseScene();
    double bakeMs = 0;
    for (auto _ : state) {
        if (std::string err = world.LoadSceneNow(scene); !err.empty()) {
            state.SkipWithError(err.c_str());
            return;
        }
        bakeMs += world.Module<NavModule>().mesh().stats().bakeMilliseconds;
    }
    const hw::NavBakeStats& st = world.Module<NavModule>().mesh().stats();
    state.counters["bake_ms"] = bakeMs / static_cast<double>(state.iterations());
    state.counters["triangles"] = st.triangleCount;
    state.counters["polys"] = st.polyCount;
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

void BM_AgentMoves(benchmark::State& state) {
    Level level;
    if (!level.ready()) {
        state.SkipWithError("level not set up");
        return;
    }
    for (auto _ : state) {
        for (NavAgent* a : level.agents) a->SetVelocity(a->transform().forward() * kWalkSpeed);
        level.nav.AnimationStep();
        level.TurnArrivedAgents();
    }
    state.counters["agents"] = kAgents;
    state.counters["polys"] = level.nav.mesh().stats().polyCount;
}
BENCHMARK(BM_AgentMoves)->Unit(benchmark::kMicrosecond);

// Every agent paths to a target that circles the corridor crossing, keeps the path when it
// is complete, and moves: a frame of ten following enemies.
void BM_AgentFollowFrame(benchmark::State& state) {
    Level level;
    if (!level.ready()) {
        state.SkipWithError("level not set up");
        return;
    }
    const Vector3 crossing = CellCentre(bench::kCorridorColumn, bench::kCorridorRow);
    NavPath path;
    float angle = 0;
    int complete = 0, asked = 0;
    for (auto _ : state) {
        angle += 0.02f;
        const Vector3 target = crossing + Vector3{std::cos(angle), 0, std::sin(angle)} * 2.5f;
        for (NavAgent* a : level.agents) {
            ++asked;
            if (a->CalculatePath(target, path) && path.status == hw::NavPathStatus::Complete) {
                a->SetPath(path);
                ++complete;
            }
            a->SetVelocity(a->transform().forward() * kWalkSpeed);
        }
        level.nav.AnimationStep();
        for (size_t i = 0; i < level.agents.size(); ++i) {
            NavAgent& a = *level.agents[i];
            if (a.remainingDistance() <= a.stoppingDistance + 0.01f) a.Warp(level.homes[i]);
        }
    }
    if (complete != asked) state.SkipWithError("a follow path was not complete");
    state.counters["agents"] = kAgents;
}
BENCHMARK(BM_AgentFollowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
