// Ten navigation agents in a house-sized level: the cost of one frame's agent moves, and of a
// frame in which every agent also paths to a moving target, as following enemies do.
#include <benchmark/benchmark.h>

#include <cmath>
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

// The World with the house baked and ten agents in the rooms along two opposite walls, each
// sent to the mirrored room across the house.
struct Level {
    hw::World world;
    NavModule& nav = world.Module<NavModule>();
    std::vector<NavAgent*> agents;
    std::vector<Vector3> homes, goals;

    Level() {
        static const House house;
        if (!nav.Bake(house.geometry)) return;
        const int columns[] = {0, 1, 2, 4, 5};
        for (int row : {0, kCells - 1}) {
            for (int cx : columns) {
                hw::GameObject& go = world.CreateGameObject("Zombie");
                go.transform().SetPosition(CellCentre(cx, row));
                auto& agent = go.AddComponent<NavAgent>();
                agent.stoppingDistance = 2;
                agent.autoBraking = false;
                agents.push_back(&agent);
                homes.push_back(CellCentre(cx, row));
                goals.push_back(CellCentre(kCells - 1 - cx, kCells - 1 - row));
                agent.SetDestination(goals.back());
            }
        }
        world.Step(1.0 / 60.0);  // gives the frame its time step
    }

    bool ready() const {
        if (static_cast<int>(agents.size()) != kAgents) return false;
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
