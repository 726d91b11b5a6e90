// Levels of hundreds of colliders in rows, loaded at once or added one by one: Bullet's tree
// is rebuilt as it grows and a level's still colliders enter it together, and still every
// crate must find what it rests on and every ray what it points at.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace hw::test {
namespace {

constexpr int kRows = 20;  // pillars per side, 2 m apart, 1 m high
constexpr float kSpacing = 2.0f;

Vector3 PillarAt(int i) {
    return {kSpacing * static_cast<float>(i % kRows), 0.5f,
            kSpacing * static_cast<float>(i / kRows)};
}

// Every tenth pillar carries a crate, listed before the pillars so that the bodies are
// in the world before the still colliders join it.
std::string RowLevel() {
    std::string objects =
        R"({ "name": "Floor", "static": true, "position": [19, -0.5, 19], "scale": [44, 1, 44],
             "components": [ { "type": "BoxCollider" } ] })";
    for (int i = 0; i < kRows * kRows; i += 10) {
        const Vector3 p = PillarAt(i);
        objects += fmt::format(
            R"(, {{ "name": "Crate{}", "position": [{}, 1.5, {}], "scale": [0.8, 1, 0.8],
                   "components": [ {{ "type": "BoxCollider" }}, {{ "type": "Rigidbody" }} ] }})",
            i, p.x, p.z);
    }
    for (int i = 0; i < kRows * kRows; ++i) {
        const Vector3 p = PillarAt(i);
        objects += fmt::format(
            R"(, {{ "name": "Pillar{}", "static": true, "position": [{}, {}, {}],
                   "components": [ {{ "type": "BoxCollider" }} ] }})",
            i, p.x, p.y, p.z);
    }
    return objects;
}

std::vector<Vector3> CratePositions(World& world) {
    std::vector<Vector3> out;
    for (int i = 0; i < kRows * kRows; i += 10)
        out.push_back(world.Find("Crate" + std::to_string(i))->transform().position());
    return out;
}

// A ray straight down onto each pillar off its crate's footprint hits that pillar's top.
void ExpectRaysFindEveryPillar() {
    for (int i = 0; i < kRows * kRows; ++i) {
        const Vector3 p = PillarAt(i);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({p.x + 0.45f, 5, p.z + 0.45f}, Vector3::down(), hit, 10.0f))
            << "pillar " << i;
        EXPECT_EQ(hit.collider->gameObject().name(), "Pillar" + std::to_string(i));
        EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f) << "pillar " << i;
    }
}

TEST(ManyColliders, CratesOnALevelOfRowsRestOnTheirPillarsTheSameEveryRun) {
    const std::string file = WriteScene("PhysicsRows", RowLevel());
    std::vector<Vector3> first;
    for (int run = 0; run < 2; ++run) {
        World world(PhysicsOptions());
        ASSERT_EQ(world.LoadSceneNow(file), "");
        for (int f = 0; f < 120; ++f) world.Step();
        const std::vector<Vector3> crates = CratePositions(world);
        for (const Vector3& c : crates) EXPECT_NEAR(c.y, 1.5f, 0.02f) << c.x << ", " << c.z;
        ExpectRaysFindEveryPillar();
        if (run == 0) {
            first = crates;
            continue;
        }
        for (size_t i = 0; i < crates.size(); ++i) EXPECT_EQ(crates[i], first[i]) << i;
    }
}

TEST(ManyColliders, PillarsAddedOneByOneUnderFallingCratesCatchThem) {
    World world(PhysicsOptions());
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < kRows * kRows; i += 10) {
        const Vector3 p = PillarAt(i);
        BoxCollider& box =
            AddBox(world, "Crate" + std::to_string(i), {{p.x, 1.6f, p.z}, {0.8f, 1, 0.8f}});
        crates.push_back(&box.gameObject().AddComponent<Rigidbody>());
    }
    world.Step();
    // Each pillar enters on its own, and a query between them places it at once.
    for (int i = 0; i < kRows * kRows; ++i) {
        AddBox(world, "Pillar" + std::to_string(i), {PillarAt(i)});
        EXPECT_TRUE(Physics::CheckSphere(PillarAt(i), 0.1f)) << "pillar " << i;
    }
    for (int f = 0; f < 120; ++f) world.Step();
    for (const Vector3& c : CratePositions(world))
        EXPECT_NEAR(c.y, 1.5f, 0.02f) << c.x << ", " << c.z;
    ExpectRaysFindEveryPillar();
}

// Colliders switched off, on again and destroyed in every order, a step between some of the
// changes: the world keeps exactly the ones left on, and the rest are gone from queries.
TEST(ManyColliders, SwitchedOffOnAgainAndDestroyedTheWorldKeepsExactlyTheRest) {
    World world(PhysicsOptions());
    std::vector<BoxCollider*> pillars;
    for (int i = 0; i < kRows * kRows; ++i)
        pillars.push_back(&AddBox(world, "Pillar" + std::to_string(i), {PillarAt(i)}));
    world.Step();
    auto on = [&](int i) { return i % 3 != 0 || i % 2 == 0; };  // off: every third, odd
    for (int i = kRows * kRows - 1; i >= 0; --i)
        if (i % 3 == 0) pillars[static_cast<size_t>(i)]->SetEnabled(false);
    for (int i = 0; i < kRows * kRows; ++i)
        if (i % 6 == 0) pillars[static_cast<size_t>(i)]->SetEnabled(true);
    world.Step();
    for (int i = 0; i < kRows * kRows; i += 5)
        world.Destroy(pillars[static_cast<size_t>(i)]->gameObject());
    world.Step();
    int kept = 0;
    for (int i = 0; i < kRows * kRows; ++i) {
        const bool there = on(i) && i % 5 != 0;
        kept += there ? 1 : 0;
        EXPECT_EQ(Physics::CheckSphere(PillarAt(i), 0.1f), there) << "pillar " << i;
    }
    EXPECT_EQ(PhysicsOf(world).colliderCount(), kept);
}

}  // namespace
}  // namespace hw::test
