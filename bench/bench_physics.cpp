// Query and step costs on a level-sized scene: a 40 x 40 m house of about 300 static boxes,
// 30 trigger volumes and the player's capsule. The same view ray is also asked of Bullet
// directly, on the very same Bullet world, so that the layer's overhead shows as a ratio.
// (The level's ten navigation agents belong to the navigation benchmark.)
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include "RatioReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/BulletWorld.h"

namespace {

using hw::Quaternion;
using hw::Vector3;

constexpr int kCells = 6;
constexpr float kSize = 40.0f;
constexpr float kCell = kSize / kCells;
constexpr float kWallHeight = 2.6f;
constexpr float kHalfThickness = 0.1f;
constexpr float kDoorHalfWidth = 0.5f;

struct Level {
    std::unique_ptr<hw::World> world;
    hw::CharacterCapsule* player = nullptr;
    int boxes = 0, triggers = 0;
    std::vector<hw::Ray> rays;
    uint32_t viewMask = 0, ground = 0;

    void Box(Vector3 centre, Vector3 size, bool trigger = false,
             Quaternion rotation = Quaternion::identity()) {
        hw::GameObject& go = world->CreateGameObject(trigger ? "Volume" : "Box");
        go.transform().SetPosition(centre);
        go.transform().SetRotation(rotation);
        if (trigger) go.SetLayer(world->project().NameToLayer("Ignore Raycast"));
        auto& box = go.AddComponent<hw::BoxCollider>();
        box.size = size;
        box.SetIsTrigger(trigger);
        ++(trigger ? triggers : boxes);
    }

    // A wall along x (or z) at `at` from `a` to `b`, with a doorway in the middle.
    void Wall(bool alongX, float at, float a, float b, bool door) {
        auto piece = [&](float p0, float p1) {
            const float mid = (p0 + p1) / 2, len = p1 - p0;
            if (alongX)
                Box({mid, kWallHeight / 2, at}, {len, kWallHeight, 2 * kHalfThickness});
            else
                Box({at, kWallHeight / 2, mid}, {2 * kHalfThickness, kWallHeight, len});
        };
        const float mid = (a + b) / 2;
        if (door) {
            piece(a, mid - kDoorHalfWidth);
            piece(mid + kDoorHalfWidth, b);
            // A trigger volume in every third doorway, like the levels' event triggers.
            if ((boxes / 2) % 3 == 0 && triggers < 30)
                Box(alongX ? Vector3{mid, 1, at} : Vector3{at, 1, mid}, {1, 2, 1}, true);
        } else {
            piece(a, b);
        }
    }

    Level() {
        hw::WorldOptions options;
        options.seed = 7;
        options.dataDir = "/tmp/hw-bench-physics";
        world = std::make_unique<hw::World>(options);
        Box({kSize / 2, -0.5f, kSize / 2}, {kSize, 1, kSize});
        for (int line = 0; line <= kCells; ++line)
            for (int seg = 0; seg < kCells; ++seg) {
                const bool outer = line == 0 || line == kCells;
                Wall(true, line * kCell, seg * kCell, (seg + 1) * kCell, !outer);
                Wall(false, line * kCell, seg * kCell, (seg + 1) * kCell, !outer);
            }
        uint32_t seed = 12345;
        auto rnd = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
        };
        for (int cz = 0; cz < kCells; ++cz)
            for (int cx = 0; cx < kCells; ++cx)
                for (int k = 0; k < 5; ++k) {  // furniture along the walls
                    const Vector3 size{rnd(0.4f, 1.2f), rnd(0.4f, 2.0f), rnd(0.4f, 1.2f)};
                    const float x = cx * kCell + rnd(1.0f, kCell - 1.0f);
                    const float z = cz * kCell + (k % 2 ? 1.0f : kCell - 1.0f);
                    Box({x, size.y / 2, z}, size, false, Quaternion::Euler(0, rnd(-25, 25), 0));
                }
        for (int i = 0; triggers < 30; ++i)
            Box({kCell * (0.5f + i % kCells), 1, kCell * (0.5f + (i / kCells) % kCells)}, {2, 2, 2},
                true);

        hw::GameObject& p = world->CreateGameObject("Player");
        p.SetTag("Playr");
        p.SetLayer(world->project().NameToLayer("Player"));
        p.transform().SetPosition({kCell * 3.5f, 0.92f, kCell * 0.5f});
        player = &p.AddComponent<hw::CharacterCapsule>();
        player->height = 1.8f;
        player->radius = 0.4f;

        viewMask = hw::LayerMask::GetMask({"Default", "Enemies", "Tool", "Ignore Player"});
        ground = hw::LayerMask::GetMask({"Default"});
        const Vector3 eye = p.transform().position() + Vector3(0, 0.7f, 0);
        for (int i = 0; i < 64; ++i) {
            const float yaw = 360.0f * i / 64, pitch = rnd(-30, 30);
            rays.emplace_back(eye, Quaternion::Euler(pitch, yaw, 0) * Vector3::forward());
        }
        world->Steps(3, 0.02);
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

void BM_RayQuery(benchmark::State& state) {
    Level& level = TheLevel();
    hw::World::Scope scope(*level.world);
    size_t i = 0, hits = 0;
    hw::RaycastHit hit;
    for (auto _ : state) {
        const hw::Ray& ray = level.rays[i++ % level.rays.size()];
        hits += hw::Physics::Raycast(ray, hit, 100.0f, level.viewMask);
        benchmark::DoNotOptimize(hit.distance);
    }
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
    state.counters["boxes"] = level.boxes;
    state.counters["triggers"] = level.triggers;
}
BENCHMARK(BM_RayQuery)->Unit(benchmark::kNanosecond);

// The same rays on the same Bullet world with the library's own closest-hit callback.
void BM_RayBullet(benchmark::State& state) {
    Level& level = TheLevel();
    btDiscreteDynamicsWorld& bullet =
        hw::BulletWorld::Of(level.world->Module<hw::PhysicsWorld>()).dynamics;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const hw::Ray& ray = level.rays[i++ % level.rays.size()];
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const Vector3 end = ray.GetPoint(100.0f);
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        bullet.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_RayBullet)->Unit(benchmark::kNanosecond);

// The player controller's ground check: radius 0.2 at the feet, ground layers, no triggers.
void BM_SphereCheck(benchmark::State& state) {
    Level& level = TheLevel();
    hw::World::Scope scope(*level.world);
    const Vector3 feet = level.player->transform().position() - Vector3(0, 0.8f, 0);
    bool grounded = false;
    for (auto _ : state) {
        grounded = hw::Physics::CheckSphere(feet, 0.2f, level.ground, hw::QueryTriggers::Ignore);
        benchmark::DoNotOptimize(grounded);
    }
    if (!grounded) state.SkipWithError("ground not found");
}
BENCHMARK(BM_SphereCheck)->Unit(benchmark::kNanosecond);

// One capsule move of a walking frame (at 3 m/s with the constant downward push).
void BM_CapsuleMove(benchmark::State& state) {
    Level& level = TheLevel();
    hw::World::Scope scope(*level.world);
    long n = 0;
    for (auto _ : state) {
        const float dir = (n++ / 200) % 2 ? -1.0f : 1.0f;
        level.player->Move(Vector3(0, -200, 3 * dir) * 0.02f);
    }
}
BENCHMARK(BM_CapsuleMove)->Unit(benchmark::kMicrosecond);

// One physics step: transforms in, Bullet's step, bodies out, triggers and contacts; the
// player walks between steps (that move is included; BM_CapsuleMove shows its share).
void BM_PhysicsStep(benchmark::State& state) {
    Level& level = TheLevel();
    hw::World::Scope scope(*level.world);
    hw::PhysicsWorld& physics = level.world->Module<hw::PhysicsWorld>();
    long n = 0;
    for (auto _ : state) {
        const float dir = (n++ / 200) % 2 ? -1.0f : 1.0f;
        level.player->Move(Vector3(0, -200, 3 * dir) * 0.02f);
        physics.PhysicsStep();
    }
    state.counters["colliders"] = physics.colliderCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return hw::bench::RunWithRatio(
        argc, argv,
        hw::bench::RatioReporter("BM_RayQuery", "BM_RayBullet", "ray overhead Physics / Bullet"));
}
