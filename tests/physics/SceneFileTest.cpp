/*
 * Loads physics components from scene text and checks what arrives in the world. One shared scene
 * holds a component of each kind under test; it is read back through the components and the type
 * registry, run until its ball has landed, and used again as the source of static triangles.
 * Broken variants of single components go through the same loader, which reports failure as text,
 * an empty string meaning success. Each test writes its scene under a name of its own before
 * loading it.
 */
#include "PhysicsFixture.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace hw::test {
namespace {

// Six objects with one collider or capsule each, a number the collider count below depends on. The
// floor's box is centred at y = -0.5 and 1 high, so its top lies at y = 0.
const char* kEveryComponent = R"(
  { "name": "Floor", "components": [
      { "type": "BoxCollider", "center": [0, -0.5, 0], "size": [20, 1, 20], "isTrigger": false } ] },
  { "name": "Ball", "position": [0, 3, 0], "components": [
      { "type": "SphereCollider", "center": [0, 0, 0], "radius": 0.25 },
      { "type": "Rigidbody", "mass": 2, "drag": 0.1, "angularDrag": 0.2, "useGravity": true,
        "isKinematic": false, "freezeRotation": true } ] },
  { "name": "Pillar", "position": [4, 0, 0], "components": [
      { "type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.3, "height": 2,
        "direction": "y" } ] },
  { "name": "Ramp", "position": [-4, 0, 0], "components": [
      { "type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 1]],
        "triangles": [0, 2, 1] } ] },
  { "name": "Volume", "layer": "Ignore Raycast", "position": [0, 1, 4], "components": [
      { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true, "enabled": true } ] },
  { "name": "Player", "tag": "Playr", "layer": "Player", "position": [2, 0.92, -3], "components": [
      { "type": "CharacterCapsule", "height": 1.8, "radius": 0.4, "center": [0, 0, 0],
        "stepOffset": 0.25, "slopeLimit": 40, "skinWidth": 0.02 } ] }
)";

TEST(SceneFiles, EveryPhysicsComponentLoadsWithItsFields) {
    World world(PhysicsOptions());
    ASSERT_EQ(world.LoadSceneNow(WriteScene("PhysicsEvery", kEveryComponent)), "");
    auto* ball = world.Find("Ball")->GetComponent<Rigidbody>();
    EXPECT_EQ(ball->mass(), 2);
    EXPECT_FLOAT_EQ(ball->drag, 0.1f);
    EXPECT_FLOAT_EQ(ball->angularDrag, 0.2f);
    EXPECT_TRUE(ball->freezeRotation());
    auto* pillar = world.Find("Pillar")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(pillar->direction, CapsuleDirection::Y);
    EXPECT_FLOAT_EQ(pillar->radius, 0.3f);
    EXPECT_EQ(world.Find("Ramp")->GetComponent<MeshCollider>()->triangles.size(), 3u);
    EXPECT_TRUE(world.Find("Volume")->GetComponent<BoxCollider>()->isTrigger());
    auto* cc = world.Find("Player")->GetComponent<CharacterCapsule>();
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.25f);
    EXPECT_FLOAT_EQ(cc->slopeLimit, 40);
    // The player's `CharacterCapsule` counts as a collider here, next to the floor, ball, pillar,
    // ramp and volume.
    EXPECT_EQ(PhysicsOf(world).colliderCount(), 6);
    // Written back through the registry as the validator and scripts see them.
    const TypeInfo* type = TypeRegistry::Instance().Find("Rigidbody");
    ASSERT_NE(type, nullptr);
    // `write` turns a field back into JSON in the form the scene file uses: a flag as a boolean
    // and, below, the capsule's direction as the word "y" and not a number.
    EXPECT_EQ(type->FindField("isKinematic")->write(*ball), Json(false));
    EXPECT_EQ(
        TypeRegistry::Instance().Find("CapsuleCollider")->FindField("direction")->write(*pillar),
        Json("y"));
    world.Steps(180);
    // The ball falls from y = 3 and comes to rest with its centre one radius, 0.25, above the
    // floor's top at 0.
    EXPECT_NEAR(world.Find("Ball")->transform().position().y, 0.25f, 3e-3f);
}

struct BadField {
    const char* name;
    const char* component;
    const char* field;
};

class SceneFileErrors : public ::testing::TestWithParam<BadField> {};

// Wraps one faulty component in an object called "Thing" and expects the load error to name both
// that object and the field, so that whoever edits a scene can find the place.
TEST_P(SceneFileErrors, AWrongValueIsALoadErrorNamingTheField) {
    World world(PhysicsOptions());
    const BadField& c = GetParam();
    std::string objects =
        std::string(R"({ "name": "Thing", "components": [ )") + c.component + " ] }";
    std::string error = world.LoadSceneNow(WriteScene(std::string("Bad") + c.name, objects));
    EXPECT_NE(error.find("Thing"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
}

// The faults differ in kind: too few numbers, a word or a list where a number belongs, an unknown
// direction, a number for a flag and a flag for a number, a fractional index, and a field that
// does not exist.
INSTANTIATE_TEST_SUITE_P(
    Fields, SceneFileErrors,
    ::testing::Values(
        BadField{"Size", R"({ "type": "BoxCollider", "size": [1, 2] })", "size"},
        BadField{"Radius", R"({ "type": "SphereCollider", "radius": "big" })", "radius"},
        BadField{"Direction", R"({ "type": "CapsuleCollider", "direction": "w" })", "direction"},
        BadField{"Trigger", R"({ "type": "BoxCollider", "isTrigger": 1 })", "isTrigger"},
        BadField{"Mass", R"({ "type": "Rigidbody", "mass": [1] })", "mass"},
        BadField{"Triangles", R"({ "type": "MeshCollider", "triangles": [0.5] })", "triangles"},
        BadField{"Step", R"({ "type": "CharacterCapsule", "stepOffset": true })", "stepOffset"},
        BadField{"Unknown", R"({ "type": "Rigidbody", "weight": 3 })", "weight"}),
    CaseName());

// Sorts the triangles by where their centroid lies, since the output does not say which collider a
// triangle came from, and checks that the closed solids are wound so that their normals point away
// from their centre.
TEST(StaticTriangles, CoverTheStaticSolidsOnTheAskedLayersWoundOutwards) {
    World world(PhysicsOptions());
    ASSERT_EQ(world.LoadSceneNow(WriteScene("PhysicsTriangles", kEveryComponent)), "");
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    PhysicsOf(world).CollectStaticTriangles(Mask(world, {"Default"}), vertices, indices);
    ASSERT_EQ(indices.size() % 3, 0u);
    // The floor, the pillar and the ramp; not the body, the trigger or the capsule.
    int floor = 0, pillar = 0, ramp = 0;
    for (size_t i = 0; i < indices.size(); i += 3) {
        const Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]],
                      c = vertices[indices[i + 2]];
        const Vector3 centroid = (a + b + c) / 3;
        const Vector3 n = Vector3::Cross(b - a, c - a);
        // The floor lies at y <= 0; the pillar stands at x = 4, the ramp at x = -4.
        if (centroid.y > 1e-4f && centroid.x > 3) {
            ++pillar;
            // For a convex solid, an outward normal has a positive dot product with the line from
            // the solid's centre to the face. The pillar's centre is its position plus its
            // collider's offset, (4, 1, 0).
            EXPECT_GT(Vector3::Dot(n, centroid - Vector3(4, 1, 0)), 0);
        } else if (centroid.y > 1e-4f && centroid.x < -3) {
            // The ramp is a single open triangle with no inside, so there is no outward side to
            // check. Its centroid lies near (-3.67, 0.33, 0.33).
            ++ramp;
        } else {
            ++floor;
            EXPECT_GT(Vector3::Dot(n, centroid - Vector3(0, -0.5f, 0)), 0);
        }
    }
    // A box has six faces of two triangles each.
    EXPECT_EQ(floor, 12);
    // A lower bound alone, so the pillar's rounding may be divided more finely without breaking
    // the test.
    EXPECT_GT(pillar, 24);
    EXPECT_EQ(ramp, 1);
    // Emptied first, so that the check below speaks for the second call alone.
    indices.clear();
    vertices.clear();
    // These layers hold the trigger volume and the player's capsule, neither of them a static
    // solid, so nothing may come back.
    PhysicsOf(world).CollectStaticTriangles(Mask(world, {"Ignore Raycast", "Player"}), vertices,
                                            indices);
    EXPECT_TRUE(indices.empty());
}

}  // namespace
}  // namespace hw::test
