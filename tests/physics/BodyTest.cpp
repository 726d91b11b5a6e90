/*
 * Checks how a Rigidbody moves under forces, gravity and drag, and how it keeps in step with its
 * object's transform and colliders. Each test builds a small world, changes the body or its
 * transform, advances by frames of kStep and compares positions and velocities with values worked
 * out by hand. That works because one frame is one physics step; with another frame length the
 * expected numbers would no longer follow from the step counts. Where gravity would blur the
 * result it is switched off and the body floats at y = 5.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace hw::test {
namespace {

constexpr double kStep = 0.02;  // one frame = exactly one physics step

// The body sits on the same object as its box, a cube of side 0.5, so at rest on the floor its
// centre is at y = 0.25.
Rigidbody& AddBody(World& w, const std::string& name, Vector3 position, float mass = 1) {
    auto& box = AddBox(w, name, {position, {0.5f, 0.5f, 0.5f}});
    auto& body = box.gameObject().AddComponent<Rigidbody>();
    body.SetMass(mass);
    return body;
}

TEST(Rigidbody, FallsAndComesToRestOnTheFloor) {
    World world(PhysicsOptions());
    AddFloor(world);
    Rigidbody& body = AddBody(world, "Crate", {0.3f, 3, -0.2f});
    // 0.6 s of free fall is about 1.8 m, so the crate is still in the air here: its underside
    // started 2.75 m up.
    world.Steps(30, kStep);
    EXPECT_LT(body.transform().position().y, 3 - 0.5f);  // falling by its transform
    EXPECT_LT(body.velocity().y, -4);
    world.Steps(150, kStep);
    EXPECT_NEAR(body.transform().position().y, 0.25f, 2e-3f);
    EXPECT_NEAR(body.transform().position().x, 0.3f, 2e-3f);
    EXPECT_LT(body.velocity().magnitude(), 0.01f);
    EXPECT_NEAR(Quaternion::Angle(body.transform().rotation(), Quaternion::identity()), 0, 0.5f);
    // The floor has a collider but no Rigidbody, and so does not count as a body.
    EXPECT_EQ(PhysicsOf(world).bodyCount(), 1);
}

struct ModeCase {
    const char* name;
    ForceMode mode;
    float dv;  // velocity change from a push of 10 on a 2 kg body over one 0.02 s step
};

class ForceModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ForceModes, ChangeTheVelocityByTheirRule) {
    World world(PhysicsOptions());
    Rigidbody& body = AddBody(world, "Puck", {0, 5, 0}, 2);
    body.SetUseGravity(false);
    world.Step(kStep);
    body.AddForce({10, 0, 0}, GetParam().mode);
    world.Step(kStep);
    EXPECT_NEAR(body.velocity().x, GetParam().dv, 1e-4f);
    world.Step(kStep);  // a force lasts one step; the velocity stays
    EXPECT_NEAR(body.velocity().x, GetParam().dv, 1e-4f);
    // The push is along z, where the body has no speed yet, so the same change of velocity is
    // expected as before. Its arm of 1 m along x gives a torque about y.
    body.AddForceAtPosition({0, 0, 10}, body.transform().position() + Vector3(1, 0, 0),
                            GetParam().mode);
    world.Step(kStep);
    EXPECT_NEAR(body.velocity().z, GetParam().dv, 1e-4f);
    EXPECT_GT(std::fabs(body.angularVelocity().y), 0.1f);  // pushed off centre: it turns
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ModeCase{"Force", ForceMode::Force, 0.1f},
                                           ModeCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ModeCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ModeCase{"VelocityChange", ForceMode::VelocityChange,
                                                    10.0f}),
                         CaseName());

TEST(Rigidbody, RelativeForceActsInTheBodysOwnAxes) {
    World world(PhysicsOptions());
    Rigidbody& body = AddBody(world, "Turned", {0, 5, 0});
    body.SetUseGravity(false);
    // No step comes between the turn and the push, so the push has to use the new rotation
    // already.
    body.MoveRotation(Quaternion::Euler(0, 90, 0));  // its forward is world +x
    body.AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    world.Step(kStep);
    EXPECT_NEAR(body.velocity().x, 3, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 0, 1e-4f);
}

TEST(Rigidbody, TransformAndBodyStayInStepBothWays) {
    World world(PhysicsOptions());
    Rigidbody& body = AddBody(world, "Puck", {0, 5, 0});
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    world.Steps(10, kStep);
    EXPECT_NEAR(body.transform().position().x, 0.2f, 1e-4f);
    // Moving the transform teleports the body; it keeps its velocity.
    body.transform().SetPosition({5, 5, 5});
    world.Steps(10, kStep);
    EXPECT_NEAR(body.transform().position().x, 5.2f, 1e-4f);
    EXPECT_NEAR(body.transform().position().z, 5, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1, 1e-5f);
    RaycastHit hit;  // the collider went with it
    // Looks from z = 0 at the body's new place: the near face is at 5 - 0.25 = 4.75.
    ASSERT_TRUE(Physics::Raycast({5.2f, 5, 0}, Vector3::forward(), hit, 10));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
}

TEST(Rigidbody, GravityAndKinematicFlagsChangeAtRunTime) {
    World world(PhysicsOptions());
    Rigidbody& body = AddBody(world, "Crate", {0, 10, 0});
    world.Steps(10, kStep);
    body.SetUseGravity(false);
    const float vy = body.velocity().y;
    world.Steps(10, kStep);
    EXPECT_NEAR(body.velocity().y, vy, 1e-4f);
    body.SetIsKinematic(true);
    const float y = body.transform().position().y;
    world.Steps(10, kStep);
    EXPECT_NEAR(body.transform().position().y, y, 1e-5f);   // held where it is
    body.AddForce({0, 100, 0}, ForceMode::VelocityChange);  // forces do not move it
    world.Steps(5, kStep);
    EXPECT_NEAR(body.transform().position().y, y, 1e-5f);
    // Also shows that the push given while kinematic was not saved up: 100 m/s upwards would carry
    // the crate away instead of letting it fall.
    body.SetIsKinematic(false);
    body.SetUseGravity(true);
    world.Steps(10, kStep);
    EXPECT_LT(body.transform().position().y, y - 0.1f);
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    World world(PhysicsOptions());
    AddFloor(world);
    Rigidbody& pusher = AddBody(world, "Pusher", {-2, 0.25f, 0});
    pusher.SetIsKinematic(true);
    Rigidbody& crate = AddBody(world, "Crate", {0, 0.25f, 0});
    world.Steps(20, kStep);
    // 50 frames of 0.04 m take the pusher from x = -2 to 0. Its front face then is at 0.25, which
    // puts the crate's centre near 0.5; the bound of 0.4 leaves room for some overlap.
    for (int i = 0; i < 50; ++i) {
        pusher.transform().Translate({0.04f, 0, 0}, Space::World);  // 2 m/s
        world.Step(kStep);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 0.4f);
}

TEST(Rigidbody, DragSlowsTheBodyEachStep) {
    World world(PhysicsOptions());
    Rigidbody& body = AddBody(world, "Puck", {0, 5, 0});
    body.SetUseGravity(false);
    body.drag = 5;
    body.SetVelocity({2, 0, 0});
    world.Step(kStep);
    // The drag divides the velocity, giving 2 / 1.1 = 1.818. Multiplying by 1 - 0.02 * 5 would
    // give 1.8 and fail the tolerance.
    EXPECT_NEAR(body.velocity().x, 2 / (1 + 0.02f * 5), 1e-4f);
}

TEST(Rigidbody, ChildCollidersShapeTheBody) {
    World world(PhysicsOptions());
    AddFloor(world);
    GameObject& root = world.CreateGameObject("Table");
    root.transform().SetPosition({0, 2, 0});
    auto& body = root.AddComponent<Rigidbody>();
    // Positions are in world space even with a parent. The leg's underside is at 1.6 - 0.35 =
    // 1.25, which is 0.75 below the root.
    AddBox(world, "Top", {{0, 2, 0}, {1, 0.1f, 1}}, &root.transform());
    AddBox(world, "Leg", {{0, 1.6f, 0}, {0.8f, 0.7f, 0.8f}}, &root.transform());
    world.Steps(200, kStep);
    // It stands on its leg: the root ends 0.75 m above the floor.
    EXPECT_NEAR(root.transform().position().y, 0.75f, 3e-3f);
    EXPECT_LT(body.velocity().magnitude(), 0.01f);
    EXPECT_EQ(
        root.transform().Find("Leg")->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(),
        &body);
}

TEST(Rigidbody, ABodyAddedAtRunTimeTakesOverTheObjectsColliders) {
    World world(PhysicsOptions());
    AddFloor(world);
    auto& shelf = AddBox(world, "Shelf", {{0, 2, 0}, {0.5f, 0.5f, 0.5f}});
    world.Steps(10, kStep);
    // Without a body the shelf is static and hangs where it was put.
    EXPECT_NEAR(shelf.transform().position().y, 2, 1e-6f);
    auto& body = shelf.gameObject().AddComponent<Rigidbody>();  // as a scripted push does
    body.AddRelativeForce({0, 0, 50});
    world.Steps(100, kStep);
    EXPECT_NEAR(shelf.transform().position().y, 0.25f, 3e-3f);
    EXPECT_GT(shelf.transform().position().z, 0.01f);
    // Takes away only the component. The shelf keeps its collider, is static again and must stay
    // where it lay.
    world.Destroy(body);
    world.Step(kStep);
    const Vector3 rest = shelf.transform().position();
    world.Steps(10, kStep);
    EXPECT_NEAR((shelf.transform().position() - rest).magnitude(), 0, 1e-6f);
    EXPECT_EQ(PhysicsOf(world).bodyCount(), 0);
}

}  // namespace
}  // namespace hw::test
