// Collisions as a body's parts, the character capsule and mesh-shaped bodies see them.
#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

namespace hw::test {
namespace {

// Collects what the Recorder components write for as long as it lives. Declare it before the
// World, as the tests here do: locals are destroyed in reverse order, so the sink still points at
// a live vector while the world is taken down. The sink is shared, so with two journals at once
// the first to go would clear it for both.
struct Journal {
    std::vector<std::string> entries;
    Journal() { Recorder::sink = &entries; }
    ~Journal() { Recorder::sink = nullptr; }
};

// The part holds the collider and its parent, the crate, holds the body, so one contact has to be
// told to both. The floor is told of the part, the collider that touched it.
TEST(BodyContacts, ACollisionOfAPartReachesTheBodysObjectToo) {
    Journal journal;
    World world(PhysicsOptions());
    AddFloor(world).gameObject().AddComponent<Recorder>();
    GameObject& crate = world.CreateGameObject("Crate");
    crate.transform().SetPosition({0, 2, 0});
    auto& body = crate.AddComponent<Rigidbody>();
    auto& crateRecorder = crate.AddComponent<Recorder>();
    auto& part = AddBox(world, "Part", {{0, 2, 0}, {0.5f, 0.5f, 0.5f}}, &crate.transform());
    part.gameObject().AddComponent<Recorder>();
    world.Steps(90);
    const auto& j = journal.entries;
    EXPECT_EQ(Count(j, "Part.CollisionEnter(Floor)"), 1);
    EXPECT_EQ(Count(j, "Crate.CollisionEnter(Floor)"), 1);
    EXPECT_EQ(Count(j, "Floor.CollisionEnter(Part)"), 1);
    ASSERT_EQ(crateRecorder.collisions.size(), 1u);
    EXPECT_EQ(crateRecorder.collisions[0].ownCollider, &part);
    EXPECT_EQ(crateRecorder.collisions[0].collider->name(), "Floor");
    // The velocity is the one before the impact stops the crate: its underside starts 1.75 m up,
    // and a free fall from there ends at nearly 6 m/s.
    EXPECT_LT(crateRecorder.collisions[0].relativeVelocity.y, -3);
    // Lifts the body clear without destroying or disabling anything, so the exits can only come
    // from the contact ending.
    body.MovePosition({0, 3, 0});
    world.Steps(2);
    EXPECT_EQ(Count(j, "Part.CollisionExit(Floor)"), 1);
    EXPECT_EQ(Count(j, "Crate.CollisionExit(Floor)"), 1);
    EXPECT_EQ(Count(j, "Floor.CollisionExit(Part)"), 1);
}

// The capsule walks at 2 m/s along z from z = 0 towards `thing`, then back.
struct CapsuleMeets {
    const char* name;
    BoxSpec thing;
    bool kinematicBody;  // the thing is a kinematic body (else static)
    // A blocked capsule never gets this far and the frame limit ends its walk instead: the door's
    // near face is at z = 1.95, well short of 5.
    float walkTo;        // where the capsule stops walking
    long contacts;       // enters, and later exits, on each side
};

class CapsuleCollisions : public ::testing::TestWithParam<CapsuleMeets> {};

TEST_P(CapsuleCollisions, WithKinematicBodiesNotWithStaticOnes) {
    const CapsuleMeets& c = GetParam();
    Journal journal;
    World world(PhysicsOptions());
    AddFloor(world);
    auto& thing = AddBox(world, "Thing", c.thing);
    thing.gameObject().AddComponent<Recorder>();
    if (c.kinematicBody) thing.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    Player player = AddPlayer(world);
    player.go->AddComponent<Recorder>();
    player.walker->velocity = {0, 0, 2};
    for (int i = 0; i < 300 && player.go->transform().position().z < c.walkTo; ++i) world.Step();
    world.Steps(30);  // standing against it, or on it
    const auto& j = journal.entries;
    EXPECT_EQ(Count(j, "Player.CollisionEnter(Thing)"), c.contacts);
    EXPECT_EQ(Count(j, "Thing.CollisionEnter(Player)"), c.contacts);
    // Touching for many frames must stay a single contact, with no exit until the capsule leaves.
    EXPECT_EQ(Count(j, "Player.CollisionExit(Thing)"), 0);
    player.walker->velocity = {0, 0, -2};
    // Ends at z = -2, well clear of the things, which start at z = 1.5 or beyond. At 2 m/s, 300
    // frames of 1/60 s allow 10 m, so only a stuck capsule runs into the limit.
    for (int i = 0; i < 300 && player.go->transform().position().z > -2; ++i) world.Step();
    EXPECT_EQ(Count(j, "Player.CollisionExit(Thing)"), c.contacts);
    EXPECT_EQ(Count(j, "Thing.CollisionExit(Player)"), c.contacts);
}

// Each shape comes once with a kinematic body and once static, so the body alone accounts for the
// difference in contacts.
INSTANTIATE_TEST_SUITE_P(
    Things, CapsuleCollisions,
    ::testing::Values(
        CapsuleMeets{"KinematicDoorInTheWay", {{0, 1.1f, 2}, {2, 2.2f, 0.1f}}, true, 5, 1},
        CapsuleMeets{"StaticWallInTheWay", {{0, 1.1f, 2}, {2, 2.2f, 0.1f}}, false, 5, 0},
        // A lift platform 0.1 m high: the capsule steps onto it and stands there.
        CapsuleMeets{"KinematicLiftUnderfoot", {{0, 0.05f, 2.5f}, {2, 0.1f, 2}}, true, 2.5f, 1},
        CapsuleMeets{"StaticStepUnderfoot", {{0, 0.05f, 2.5f}, {2, 0.1f, 2}}, false, 2.5f, 0}),
    CaseName());

// A cube of side 1 as a triangle mesh, wound outwards.
MeshCollider& AddCubeMesh(GameObject& go) {
    auto& mesh = go.AddComponent<MeshCollider>();
    std::vector<Vector3> v;
    // The bits of i choose the sides: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 (binary 101) is
    // (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh.SetMesh(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return mesh;
}

struct MeshBodyCase {
    const char* name;
    bool meshFloor;  // the floor a triangle mesh too (else a box)
};

class MeshBodies : public ::testing::TestWithParam<MeshBodyCase> {};

TEST_P(MeshBodies, FallAndRestAsTheirHullAndAreSeenAsTheirMesh) {
    Journal journal;
    World world(PhysicsOptions());
    if (GetParam().meshFloor) {
        // Named like the box floor, so that the same journal entry is expected in both cases.
        GameObject& floor = world.CreateGameObject("Floor");
        floor.AddComponent<MeshCollider>().SetMesh(
            {{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20}}, {0, 2, 1, 1, 2, 3});
    } else {
        AddFloor(world);
    }
    GameObject& cube = world.CreateGameObject("Cube");
    cube.transform().SetPosition({0, 2, 0});
    AddCubeMesh(cube);
    cube.AddComponent<Rigidbody>();
    cube.AddComponent<Recorder>();
    world.Steps(120);
    EXPECT_NEAR(cube.transform().position().y, 0.5f, 0.01f);
    EXPECT_EQ(Count(journal.entries, "Cube.CollisionEnter(Floor)"), 1);
    World::Scope scope(world);
    RaycastHit hit;
    // Off centre on purpose for the mesh: the top face is cut along x + z = 0, and this ray meets
    // it at x + z = 0.3, inside one triangle. With the cube at rest the distance is 5 - 1 = 4.
    ASSERT_TRUE(Physics::Raycast({0.2f, 5, 0.1f}, Vector3::down(), hit));
    EXPECT_EQ(&hit.collider->gameObject(), &cube);
    EXPECT_NEAR(hit.distance, 5 - (cube.transform().position().y + 0.5f), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Floors, MeshBodies,
                         ::testing::Values(MeshBodyCase{"OnABox", false},
                                           MeshBodyCase{"OnAMesh", true}),
                         CaseName());

}  // namespace
}  // namespace hw::test
