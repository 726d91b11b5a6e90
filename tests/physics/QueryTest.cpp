/*
 * Checks what rays, lines, sphere checks, overlaps and sphere casts report about colliders, down
 * to exact distances, normals and limits. Tests build their own World, place colliders mostly
 * straight ahead of a shared eye point, and then call the static Physics functions, which take no
 * world argument. Two groups are table-driven: a case struct carries the numbers, a TEST_P body
 * runs the query, and the INSTANTIATE list supplies the cases. The later tests cover how edits to
 * transforms, shapes and layers reach the queries, and what the query log records. One RaycastHit
 * is often reused for several queries, so each check reads the result of the latest call.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace hw::test {
namespace {

// Rays along +z from here start at z = 0, so a surface's z coordinate is also its expected
// distance. WallAt centres its walls at the same height, 1.6, so these rays meet them in the
// middle.
const Vector3 kEye{0, 1.6f, 0};

// A wall whose near face lies `distance` ahead of the eye (along +z).
BoxCollider& WallAt(World& w, const std::string& name, float distance,
                    const char* layer = "Default", bool trigger = false,
                    const char* tag = "Untagged") {
    // The wall is 0.1 thick, so its centre goes half of that behind the near face: distance 1.0
    // puts the centre at z = 1.05 and the face at 1.0. Changing the thickness means changing the
    // 0.05 too.
    return AddBox(w, name, {{0, 1.6f, distance + 0.05f}, {2, 2, 0.1f}, layer, trigger, tag});
}

// The expected result is stated by hand rather than computed from face and limit, so the table
// itself fixes that a surface exactly at the limit counts.
struct LimitCase {
    const char* name;
    float face;   // distance of the surface from the eye
    float limit;  // the ray's length
    bool hit;
};

class RayLimit : public ::testing::TestWithParam<LimitCase> {};

// Tries each limit twice: along +z, where distances are almost exact, and along a slanted ray from
// an uneven position, where rounding has more room to show.
TEST_P(RayLimit, SurfaceAtTheLimitIsHitAndOneCentimetreBeyondIsNot) {
    const LimitCase& c = GetParam();
    World world(PhysicsOptions());
    WallAt(world, "Wall", c.face);
    RaycastHit hit;
    // The limit is inclusive: a face at 1.85 with a ray of 1.85 must hit, while a face at 1.86
    // must not.
    EXPECT_EQ(Physics::Raycast(kEye, Vector3::forward(), hit, c.limit), c.hit);
    // The same surface seen by a long view ray reports a distance that compares exactly.
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 100.0f));
    // Compared without any tolerance on purpose. Code may cast one long ray and test the distance
    // against its own reach, so a distance rounded to just above 1.85 would fail here although the
    // short ray hits.
    EXPECT_EQ(hit.distance <= c.limit, c.hit) << hit.distance;
    EXPECT_NEAR(hit.distance, c.face, 4e-6);  // the wall itself sits on float coordinates
    // From an eye off the axes the distance still holds to well under a millimetre.
    const Vector3 eye{0.37f, 1.21f, -0.73f};
    // Has x, y and z parts, with z about 0.976 after normalising, so a ray of 1.85 m advances
    // about 1.805 m in z.
    const Vector3 dir = Vector3(0.2f, 0.1f, 1.0f).normalized();
    // The first world is still alive here, and the queries below must answer from this newer one:
    // its wall lies nearer to the new eye than the first world's wall does.
    World other(PhysicsOptions());
    // Converts a distance along the slanted ray into depth in z, so that the ray reaches the face
    // after exactly c.face metres.
    const float along = c.face * dir.z;  // a wall facing -z, reached after c.face metres
    // The wall is 1 m thick, so 0.5 is added to get from the face to the centre. Its 100 x 100
    // extent keeps the slanted ray on it: at 18 m the ray has drifted about 3.5 m sideways.
    AddBox(other, "Wall", {{0, 0, eye.z + along + 0.5f}, {100, 100, 1}});
    ASSERT_TRUE(Physics::Raycast(eye, dir, hit, 100.0f));
    EXPECT_NEAR(hit.distance, c.face, 2e-5);
    // These two rays bracket the surface: one 0.02 mm longer than the distance has to hit, and one
    // 1 mm shorter has to miss.
    EXPECT_TRUE(Physics::Raycast(eye, dir, hit, c.face + 2e-5f));
    EXPECT_FALSE(Physics::Raycast(eye, dir, hit, c.face - 1e-3f));
}

// Cases come in pairs for each limit, one with the face exactly at it and one with the face 1 cm
// past it.
INSTANTIATE_TEST_SUITE_P(Limits, RayLimit,
                         ::testing::Values(LimitCase{"Interact_1_85", 1.85f, 1.85f, true},
                                           LimitCase{"Interact_1_86", 1.86f, 1.85f, false},
                                           LimitCase{"Enemy_15", 15.0f, 15.0f, true},
                                           LimitCase{"Enemy_15_01", 15.01f, 15.0f, false},
                                           LimitCase{"Gunshot_18", 18.0f, 18.0f, true},
                                           LimitCase{"Gunshot_18_01", 18.01f, 18.0f, false}),
                         CaseName());

// The build member is a plain function pointer, so the lambdas in the table cannot capture
// anything; each one gets its world as the argument.
struct ShapeCase {
    const char* name;
    float expected;  // distance along +z from the eye
    Vector3 normal;
    void (*build)(World&);
};

class RayShape : public ::testing::TestWithParam<ShapeCase> {};

// A collider of type C on an object named "Target" 3 m ahead of the eye.
template <class C>
C& Target(World& w) {
    auto& go = w.CreateGameObject("Target");
    go.transform().SetPosition({0, 1.6f, 3});
    return go.AddComponent<C>();
}

// The same 50 m ray is used for all shapes, so a case differs just in what its build function
// places ahead of the eye.
TEST_P(RayShape, HitsTheExactSurface) {
    World world(PhysicsOptions());
    GetParam().build(world);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 50.0f));
    EXPECT_NEAR(hit.distance, GetParam().expected, 1e-5);
    // The length of the difference checks direction and sign together: a normal pointing into the
    // shape would be off by 2.
    EXPECT_NEAR((hit.normal - GetParam().normal).magnitude(), 0, 1e-4);
    EXPECT_NEAR((hit.point - (kEye + Vector3::forward() * GetParam().expected)).magnitude(), 0,
                1e-5);
    // Because of this check, each build function must name its object "Target", whatever helper
    // creates it.
    EXPECT_EQ(hit.gameObject()->name(), "Target");
}

// Defined above the table because the table's values are computed from it while the file's globals
// are initialised in order.
const float kCos30 = std::sqrt(3.0f) / 2;

INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShape,
    ::testing::Values(ShapeCase{"Box",
                                2.5f,
                                {0, 0, -1},
                                [](World& w) {
                                    // Centre at 3 less a half size of 0.5 gives 2.5.
                                    AddBox(w, "Target", {{0, 1.6f, 3}, {1, 1, 1}});
                                }},
                      // Turned 30 degrees: its -z face, 0.5 from the centre along the face normal.
                      ShapeCase{"TurnedBox", 3 - 0.5f / kCos30, Vector3(-0.5f, 0, -kCos30),
                                [](World& w) {
                                    // The ray meets the tilted face 0.5 / cos 30 = 0.577 before
                                    // the centre, so at about 2.423. That point is 0.289 from the
                                    // middle of the face, inside its half width of 0.5, so no edge
                                    // is involved.
                                    AddBox(w, "Target",
                                           {{0, 1.6f, 3},
                                            {1, 1, 1},
                                            "Default",
                                            false,
                                            "Untagged",
                                            Quaternion::Euler(0, 30, 0)});
                                }},
                      ShapeCase{"ScaledBox",
                                2.0f,
                                {0, 0, -1},
                                [](World& w) {
                                    auto& box = AddBox(w, "Target", {{0, 1.6f, 3}, {1, 1, 1}});
                                    // The scale multiplies the size: 1 x 2 gives a half depth of
                                    // 1, which brings the face from 2.5 to 2.0.
                                    box.transform().SetLocalScale({2, 2, 2});
                                }},
                      ShapeCase{"CentreOffset",
                                3.5f,
                                {0, 0, -1},
                                [](World& w) {
                                    auto& box = AddBox(w, "Target", {{0, 1.6f, 3}, {1, 1, 1}});
                                    // The offset moves the box but not its object: the box centre
                                    // goes to z = 4 and its near face to 3.5.
                                    box.center = {0, 0, 1};
                                }},
                      ShapeCase{"Sphere",
                                2.25f,
                                {0, 0, -1},
                                [](World& w) {
                                    auto& go = w.CreateGameObject("Target");
                                    go.transform().SetPosition({0, 1.6f, 3});
                                    // 3 less the radius of 0.75 gives 2.25.
                                    go.AddComponent<SphereCollider>().radius = 0.75f;
                                }},
                      ShapeCase{"CapsuleAcross",
                                2.7f,
                                {0, 0, -1},
                                [](World& w) {
                                    auto& go = w.CreateGameObject("Target");
                                    go.transform().SetPosition({0, 1.6f, 3});
                                    auto& c = go.AddComponent<CapsuleCollider>();
                                    // The direction stays at its default, which must lie across
                                    // the ray: the side is then met at 3 - 0.3 = 2.7. An axis
                                    // along z would give 2.0 instead.
                                    c.radius = 0.3f;
                                    c.height = 2;
                                }},
                      ShapeCase{"CapsuleAlongTheRay",
                                1.5f,
                                {0, 0, -1},
                                [](World& w) {
                                    auto& go = w.CreateGameObject("Target");
                                    go.transform().SetPosition({0, 1.6f, 3});
                                    auto& c = go.AddComponent<CapsuleCollider>();
                                    c.radius = 0.5f;
                                    // The height includes the round ends: half of 3 puts the tip
                                    // at 1.5. Were the ends added on top, it would be 1.0.
                                    c.height = 3;
                                    c.direction = CapsuleDirection::Z;
                                }},
                      ShapeCase{"CharacterCapsule",
                                2.6f,
                                {0, 0, -1},
                                [](World& w) {
                                    Player p = AddPlayer(w, 0, 3);
                                    // AddPlayer names its object "Player", but the shared test
                                    // body looks for "Target".
                                    p.go->SetName("Target");
                                    // Raises the capsule's middle to eye height so the ray meets
                                    // its straight side at 3 - 0.4 = 2.6. Left where AddPlayer
                                    // stands it, the ray would strike the rounded top at about
                                    // 2.64.
                                    p.go->transform().SetPosition({0, 1.6f, 3});
                                }},
                      ShapeCase{"Mesh",
                                4.0f,
                                {0, 0, -1},
                                [](World& w) {
                                    auto& go = w.CreateGameObject("Target");
                                    go.transform().SetPosition({0, 0, 4});
                                    // At the eye's height the triangle spans x from -3.4 to 3.4,
                                    // so the ray passes well inside it. The corner order gives a
                                    // cross product along +z, yet the expected normal is -z, so
                                    // the hit must report the side facing the ray.
                                    go.AddComponent<MeshCollider>().SetMesh(
                                        {{-5, 0, 0}, {5, 0, 0}, {0, 5, 0}}, {0, 1, 2});
                                }}),
    CaseName());

// Three walls stand in line at 0.5, 1.0 and 1.5 m, each on its own layer, and the mask alone
// changes which one is the first seen.
TEST(Raycast, NearestColliderOnASeenLayerDecides) {
    World world(PhysicsOptions());
    const uint32_t view = Mask(world, {"Default", "Enemies", "Tool", "Ignore Player"});
    WallAt(world, "Door", 1.5f, "Default", false, "Interactable");
    WallAt(world, "Zombie", 1.0f, "Enemies", false, "Enemy");
    WallAt(world, "Volume", 0.5f, "Ignore Raycast", true);
    RaycastHit hit;
    // The view mask leaves out "Ignore Raycast", so the ray passes through Volume at 0.5 and stops
    // at Zombie at 1.0.
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 100, view));
    EXPECT_EQ(hit.gameObject()->name(), "Zombie");
    EXPECT_TRUE(hit.collider->CompareTag("Enemy"));
    // The default layers include the trigger's neighbours but not "Ignore Raycast" itself.
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Zombie");
    // With "Default" alone, the nearer Zombie no longer blocks the Door behind it.
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 100, Mask(world, {"Default"})));
    EXPECT_EQ(hit.gameObject()->name(), "Door");
    EXPECT_FALSE(Physics::Raycast(kEye, Vector3::forward(), hit, 100, Mask(world, {"Tool"})));
    // The hit still held the Door from the call before, so a miss has to clear it rather than
    // leave the old collider in place.
    EXPECT_FALSE(hit.collider);
    // With all layers the trigger at 0.5 wins, since triggers count unless a query says otherwise.
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 100, Physics::kAllLayers));
    EXPECT_EQ(hit.gameObject()->name(), "Volume");
}

TEST(Raycast, TriggersCountUnlessTheQueryIgnoresThem) {
    World world(PhysicsOptions());
    WallAt(world, "Trigger", 1.0f, "Default", true);
    WallAt(world, "Solid", 2.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    EXPECT_EQ(hit.gameObject()->name(), "Trigger");
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10, Physics::DefaultRaycastLayers(),
                                 QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "Solid");
    auto all = Physics::RaycastAll(Ray(kEye, Vector3::forward()), 10);
    ASSERT_EQ(all.size(), 2u);
    // The order is part of the check: the nearer collider, at 1.0, comes before the one at 2.0.
    EXPECT_EQ(all[0].gameObject()->name(), "Trigger");
    EXPECT_EQ(all[1].gameObject()->name(), "Solid");
    EXPECT_EQ(Physics::RaycastAll(Ray(kEye, Vector3::forward()), 10, Physics::kAllLayers,
                                  QueryTriggers::Ignore)
                  .size(),
              1u);
}

// The changes to Near are followed by a ray with no step or sync between them, so switching a
// collider or its object must take effect at once.
TEST(Raycast, SwitchedOffInactiveAndStartedInsideCollidersAreNotHit) {
    World world(PhysicsOptions());
    auto& near = WallAt(world, "Near", 1.0f);
    WallAt(world, "Far", 3.0f);
    // A 1 m box centred on the eye, so rays from the eye start inside it.
    AddBox(world, "Around", {kEye, {1, 1, 1}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    EXPECT_EQ(hit.gameObject()->name(), "Near");  // not "Around", which holds the eye
    near.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    EXPECT_EQ(hit.gameObject()->name(), "Far");
    // Enabled again before its object is made inactive, so the next miss on Near comes from the
    // inactive object alone.
    near.SetEnabled(true);
    near.gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    EXPECT_EQ(hit.gameObject()->name(), "Far");
    near.gameObject().SetActive(true);
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    // A ray out of the box from inside, backwards, meets nothing else.
    EXPECT_FALSE(Physics::Raycast(kEye, Vector3::back(), hit, 10));
}

TEST(Raycast, NonFiniteQueriesFindNothing) {
    World world(PhysicsOptions());
    // Gives the queries something to hit: the same ray with valid values finds this floor, so a
    // miss comes from the bad input and not from an empty scene.
    AddFloor(world);
    const float nan = std::nanf(""), inf = INFINITY;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({nan, 1, 0}, Vector3::down(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, nan, 0}, hit));
    // A zero vector is finite but has no direction, so it has to be refused as well.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::zero(), hit));
    // An infinite length is the exception: it stands for a ray without a limit and still finds the
    // floor.
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::down(), hit, inf));
    EXPECT_FALSE(Physics::CheckSphere({0, inf, 0}, 1));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, nan}, 1).empty());
    EXPECT_FALSE(Physics::SphereCast({0, 1, nan}, 0.2f, Vector3::down(), hit));
    Player p = AddPlayer(world);
    // A bad move reports no contact flags and must leave the position alone, since a NaN written
    // there would spread to later frames.
    EXPECT_EQ(p.capsule->Move({nan, 0, 0}), 0u);
    EXPECT_NEAR(p.go->transform().position().x, 0, 1e-6f);
}

// A caller may keep a hit for several frames, so its link to the collider must notice destruction
// instead of dangling.
TEST(Raycast, HitsKeptAcrossFramesTestEmptyOnceTheColliderIsDestroyed) {
    World world(PhysicsOptions());
    auto& wall = WallAt(world, "Wall", 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    world.Destroy(wall.gameObject());
    world.Step();
    EXPECT_FALSE(hit.collider);
    // Asking a stale hit for its object gives null, so callers have to test it before use.
    EXPECT_EQ(hit.gameObject(), nullptr);
    EXPECT_FALSE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
}

TEST(Linecast, SeesOnlyWhatLiesBetweenTheEnds) {
    World world(PhysicsOptions());
    const uint32_t mask = Mask(world, {"Default", "Door"});
    // The line ends at this object's centre, but its "UI" layer is not in the mask, so the target
    // does not block the view of itself.
    auto& carried = AddBox(world, "Carried", {{0, 1.6f, 2}, {0.2f, 0.2f, 0.2f}, "UI", true});
    EXPECT_FALSE(Physics::Linecast(kEye, carried.transform().position(), mask));
    auto& wall = WallAt(world, "Wall", 1.0f, "Door");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast(kEye, carried.transform().position(), hit, mask));
    EXPECT_EQ(hit.collider.get(), &wall);
    // A line that stops short of the wall sees nothing.
    EXPECT_FALSE(Physics::Linecast(kEye, kEye + Vector3::forward() * 0.99f, mask));
    // The end point counts as part of the line, so one ending exactly on the wall's face at 1.0
    // hits it.
    EXPECT_TRUE(Physics::Linecast(kEye, kEye + Vector3::forward() * 1.0f, mask));
}

// The floor's top is at y = 0, so a sphere of radius 0.2 overlaps it at height 0.1, just touches
// at 0.2, and misses by 1 mm at 0.201.
TEST(SphereQueries, GroundCheckTouchingCountsAndNearMissesDoNot) {
    World world(PhysicsOptions());
    AddFloor(world);
    // Spans x from 2 to 4 and y from 0 to 2, standing on the floor, so a low sphere there can meet
    // both.
    auto& volume = AddBox(world, "Volume", {{3, 1, 0}, {2, 2, 2}, "Default", true});
    const uint32_t ground = Mask(world, {"Default"});
    EXPECT_TRUE(Physics::CheckSphere({0, 0.1f, 0}, 0.2f, ground, QueryTriggers::Ignore));
    EXPECT_TRUE(Physics::CheckSphere({0, 0.2f, 0}, 0.2f, ground, QueryTriggers::Ignore));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.201f, 0}, 0.2f, ground, QueryTriggers::Ignore));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.1f, 0}, 0.2f, Mask(world, {"Player"})));
    // Inside a trigger volume well above the floor.
    EXPECT_TRUE(Physics::CheckSphere({3, 1, 0}, 0.2f));
    // The sphere's lowest point is at y = 0.8, out of the floor's reach, so ignoring triggers
    // leaves nothing to find.
    EXPECT_FALSE(Physics::CheckSphere({3, 1, 0}, 0.2f, Physics::kAllLayers, QueryTriggers::Ignore));
    // Centred inside the volume and 0.2 above the floor with radius 0.5, so it overlaps both; the
    // checks below also fix the order, floor first.
    auto both = Physics::OverlapSphere({2.5f, 0.2f, 0}, 0.5f);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->name(), "Floor");
    EXPECT_EQ(both[1], &volume);
}

TEST(SphereQueries, SphereCastStopsAtFirstContactAndSkipsWhatItStartsIn) {
    World world(PhysicsOptions());
    WallAt(world, "Wall", 3.0f);
    // The sphere begins overlapping this box. Were it counted, the cast would stop at once and not
    // reach the wall.
    AddBox(world, "Start", {kEye, {0.5f, 0.5f, 0.5f}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(kEye, 0.5f, Vector3::forward(), hit, 10));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    // The distance is how far the sphere's centre travels, 3.0 - 0.5 = 2.5, while the hit point
    // lies on the wall itself at z = 3.0.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-3);
    // The limit applies to the centre's travel too: 2.4 falls short of the 2.5 needed.
    EXPECT_FALSE(Physics::SphereCast(kEye, 0.5f, Vector3::forward(), hit, 2.4f));
    EXPECT_FALSE(
        Physics::SphereCast(kEye, 0.5f, Vector3::forward(), hit, 10, Mask(world, {"Tool"})));
}

// Each distance follows from a centre at z = 5.05 less half the wall's current depth, so a stale
// shape or position shows up as a wrong number.
TEST(Sync, TransformShapeAndLayerChangesReachTheQueries) {
    World world(PhysicsOptions());
    auto& wall = WallAt(world, "Wall", 2.0f);
    RaycastHit hit;
    wall.transform().SetPosition({0, 1.6f, 5.05f});
    world.Step();  // a frame takes up the move, even without a physics step
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5);
    // The wall is now 2.1 deep, which puts its face at 5.05 - 1.05 = 4.0. The size is a plain
    // field, so the sync that follows has to pick up the change.
    wall.size = {2, 2, 2.1f};
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5);
    // The doubled scale makes the half depth 2.1, so the face comes to 2.95.
    wall.transform().SetLocalScale({1, 1, 2});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    EXPECT_NEAR(hit.distance, 5.05f - 2.1f, 1e-5);
    // Unlike the edits above, no sync comes before the next ray, so a layer change must count at
    // once.
    wall.gameObject().SetLayer(Layer(world, "Ignore Raycast"));
    EXPECT_FALSE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    // A collider moved with its parent.
    wall.gameObject().SetLayer(0);
    GameObject& holder = world.CreateGameObject("Holder");
    wall.transform().SetParent(&holder.transform());
    // The holder moves after the wall is attached, so the wall's own local values stay put and the
    // sync must notice the parent's change: 2.95 - 1 = 1.95.
    holder.transform().SetPosition({0, 0, -1});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(kEye, Vector3::forward(), hit, 10));
    EXPECT_NEAR(hit.distance, 5.05f - 2.1f - 1, 1e-5);
}

// Logging is switched on before the two queries, and both must be recorded in call order, with the
// arguments as given.
TEST(QueryLog, RecordsEachQueryWithItsMaskAndResult) {
    World world(PhysicsOptions());
    WallAt(world, "Wall", 1.0f);
    PhysicsWorld& physics = PhysicsOf(world);
    physics.SetQueryLogging(true);
    RaycastHit hit;
    Physics::Raycast(kEye, Vector3::forward(), hit, 100, Mask(world, {"Default", "Enemies"}));
    // The sphere is at the origin, far below and in front of the wall, so it finds nothing; a
    // query without hits must still be logged.
    Physics::CheckSphere({0, 0, 0}, 0.2f, Mask(world, {"Default"}), QueryTriggers::Ignore);
    ASSERT_EQ(physics.queryLog().size(), 2u);
    const QueryRecord& ray = physics.queryLog()[0];
    EXPECT_EQ(ray.kind, QueryKind::Raycast);
    EXPECT_EQ(ray.maxDistance, 100);
    EXPECT_EQ(ray.layerMask, Mask(world, {"Default", "Enemies"}));
    EXPECT_EQ(ray.hits, 1);
    EXPECT_EQ(ray.first.gameObject()->name(), "Wall");
    EXPECT_EQ(physics.queryLog()[1].kind, QueryKind::SphereCheck);
    EXPECT_EQ(physics.queryLog()[1].triggers, QueryTriggers::Ignore);
    EXPECT_EQ(physics.queryLog()[1].hits, 0);
}

}  // namespace
}  // namespace hw::test
