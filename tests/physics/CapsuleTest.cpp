/*
 * Checks how the character capsule moves through a world of boxes: walking, dropping, sliding,
 * climbing, crouching and being pushed. A test sets the walker's velocity, lets the world run and
 * then reads the object's position and the capsule's own velocity, grounded state, flags or
 * reported hits. The default frame is 1/60 s, so 60 steps at 2 m/s are 2 m of free walking.
 * Expected stopping places are the obstacle's face less the capsule's radius of 0.4 and its skin
 * width.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace hw::test {
namespace {

// Half the capsule's height plus a gap of 0.02 m to the floor; the crouching test expects the same
// gap, 0.5 + 0.02, for a height of 1.
constexpr float kStand = 0.92f;  // centre height of the test player standing on y = 0

Vector3 PositionOf(const Player& p) {
    return p.go->transform().position();
}

TEST(CharacterCapsule, WalksAlongTheFloorAtItsSpeed) {
    World world(PhysicsOptions());
    AddFloor(world);
    Player p = AddPlayer(world);
    p.walker->velocity = {0, 0, 2.9f};
    world.Steps(60);
    EXPECT_NEAR(PositionOf(p).z, 2.9f, 0.01f);
    EXPECT_NEAR(PositionOf(p).y, kStand, 1e-3f);
    EXPECT_NEAR(p.capsule->velocity().z, 2.9f, 1e-3f);
    // The capsule is pressed down all the time, yet its velocity tells what it really moved, so on
    // level ground y stays 0.
    EXPECT_NEAR(p.capsule->velocity().y, 0, 1e-3f);
    EXPECT_NEAR(p.capsule->velocity().magnitude(), 2.9f, 1e-3f);
    EXPECT_TRUE(p.capsule->isGrounded());
    EXPECT_EQ(p.capsule->collisionFlags() & kCollidedSides, 0u);
}

TEST(CharacterCapsule, StaysOnTheFloorUnderTheConstantDownwardPush) {
    World world(PhysicsOptions());
    AddFloor(world);
    Player p = AddPlayer(world);
    const Vector3 start = PositionOf(p);
    float largestSpeed = 0;
    for (int i = 0; i < 300; ++i) {
        world.Step();
        largestSpeed = std::max(largestSpeed, p.capsule->velocity().magnitude());
        // Asked in every frame, since a capsule that loses the floor for a single frame would pass
        // a check made only at the end.
        ASSERT_TRUE(p.capsule->isGrounded()) << "frame " << i;
    }
    EXPECT_NEAR((PositionOf(p) - start).magnitude(), 0, 1e-4f);
    EXPECT_LT(largestSpeed, 1e-3f);
}

TEST(CharacterCapsule, DropsOverAnEdgeAtOnce) {
    World world(PhysicsOptions());
    AddBox(world, "Near", {{0, -0.5f, 0}, {8, 1, 8}});  // ends at z = 4
    AddBox(world, "Pit", {{0, -1.5f, 8}, {8, 1, 8}});   // 1 m lower beyond
    Player p = AddPlayer(world);
    p.walker->velocity = {0, 0, 3};
    // At 3 m/s the capsule goes 0.05 m a frame, so from the edge at z = 4 to 4.5 takes about ten
    // frames. A fall from rest would cover less than 0.2 m in that time; being 1 m down by then
    // needs the constant downward push.
    for (int i = 0; i < 200 && PositionOf(p).z < 4.5f; ++i) world.Step();
    world.Step();
    EXPECT_NEAR(PositionOf(p).y, kStand - 1, 1e-3f);
    EXPECT_TRUE(p.capsule->isGrounded());
}

TEST(CharacterCapsule, SlidesAlongAWallInsteadOfStopping) {
    World world(PhysicsOptions());
    AddFloor(world);
    AddBox(world, "Wall", {{1.5f, 1, 0}, {1, 2, 20}});  // face at x = 1
    Player p = AddPlayer(world);
    p.walker->velocity = {2, 0, 2};
    world.Steps(60);
    // Blocked in x a skin short of the wall, still walking along it in z.
    EXPECT_NEAR(PositionOf(p).x, 1 - 0.4f - p.capsule->skinWidth, 2e-3f);
    EXPECT_GT(PositionOf(p).z, 1.6f);
    EXPECT_NEAR(p.capsule->velocity().x, 0, 1e-3f);
    EXPECT_NEAR(p.capsule->velocity().z, 2, 1e-3f);
    EXPECT_NE(p.capsule->collisionFlags() & kCollidedSides, 0u);
    // Into a corner it stops without shaking.
    AddBox(world, "Corner", {{0, 1, 4.5f}, {4, 2, 1}});  // face at z = 4
    // Along the wall the capsule is near z = 2 and has about 1.6 m to go to the corner, some 48
    // frames at 2 m/s. The rest of the 90 let it settle before its position is taken.
    world.Steps(90);
    const Vector3 held = PositionOf(p);
    world.Steps(10);
    EXPECT_NEAR((PositionOf(p) - held).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(held.z, 4 - 0.4f - p.capsule->skinWidth, 2e-3f);
}

struct StepCase {
    const char* name;
    float height;
    bool climbed;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, ClimbsStepsUpToItsStepOffset) {
    const StepCase& c = GetParam();
    World world(PhysicsOptions());
    AddFloor(world);
    AddBox(world, "Step", {{0, c.height / 2, 3}, {4, c.height, 2}});  // from z = 2 to 4
    Player p = AddPlayer(world);
    p.walker->velocity = {0, 0, 2};
    // 1.5 s at 2 m/s is 3 m, which leaves a capsule that climbs in the middle of the step, not
    // beyond it.
    world.Steps(90);
    if (c.climbed) {
        EXPECT_GT(PositionOf(p).z, 2.5f);
        EXPECT_NEAR(PositionOf(p).y, kStand + c.height, 2e-3f);
    } else {
        // Held at the step's face or its edge, a skin away.
        EXPECT_LT(PositionOf(p).z, 2 - 0.4f);
        // The lower bound catches a capsule that is thrown back from the step or stops well before
        // it.
        EXPECT_GT(PositionOf(p).z, 2 - 0.4f - 0.05f);
        EXPECT_NEAR(PositionOf(p).y, kStand, 2e-3f);
    }
    EXPECT_TRUE(p.capsule->isGrounded());
}

// The heights lie on both sides of the player's step offset: 0.25 must be climbed and 0.35 must
// not. An offset moved out of that range breaks a case here.
INSTANTIATE_TEST_SUITE_P(Heights, Steps,
                         ::testing::Values(StepCase{"Sill_0_10", 0.10f, true},
                                           StepCase{"Stair_0_25", 0.25f, true},
                                           StepCase{"Kerb_0_35", 0.35f, false},
                                           StepCase{"Crate_0_50", 0.50f, false}),
                         CaseName());

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbed;
};

class Slopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(Slopes, WalksUpSlopesUpToTheLimit) {
    const SlopeCase& c = GetParam();
    World world(PhysicsOptions());
    AddFloor(world);
    // A ramp rising along +z whose top surface meets the floor at z = 1.
    const Quaternion tilt = Quaternion::Euler(-c.degrees, 0, 0);
    // (0, 0.25, -4) is the middle of the top surface's lower edge in the ramp's own axes. Taking
    // its turned offset from (0, 0, 1) puts that edge on the floor at z = 1 for any angle; at 30
    // degrees the centre comes to about (0, 1.78, 4.59).
    const Vector3 centre = Vector3(0, 0, 1) - tilt * Vector3(0, 0.25f, -4);
    AddBox(world, "Ramp", {centre, {4, 0.5f, 8}, "Default", false, "Untagged", tilt});
    Player p = AddPlayer(world);
    p.walker->velocity = {0, 0, 2};
    world.Steps(120);
    if (c.climbed)
        EXPECT_GT(PositionOf(p).y, kStand + 1.0f);
    else
        EXPECT_NEAR(PositionOf(p).y, kStand, 0.05f);
}

// The slope limit has to lie between 40 and 60 degrees for these to hold.
INSTANTIATE_TEST_SUITE_P(Angles, Slopes,
                         ::testing::Values(SlopeCase{"Ramp_30", 30, true},
                                           SlopeCase{"Ramp_40", 40, true},
                                           SlopeCase{"Bank_60", 60, false}),
                         CaseName());

TEST(CharacterCapsule, ReportsHitsWithTheDirectionOfThePartOfTheMove) {
    std::vector<std::string> journal;
    World world(PhysicsOptions());
    AddFloor(world);
    auto& crate = AddBox(world, "Crate", {{0, 0.25f, 0}, {1, 0.5f, 1}});
    crate.gameObject().AddComponent<Rigidbody>().SetMass(5);
    AddBox(world, "Ahead", {{0, 1, 2.5f}, {2, 2, 1}});
    Player p = AddPlayer(world);
    // Resting on the crate's top at y = 0.5 would put the centre at 1.42, so the capsule has 0.78
    // m to come down in the five frames that follow.
    p.go->transform().SetPosition({0, 2.2f, 0});  // above the crate
    auto& rec = p.go->AddComponent<Recorder>();
    world.Steps(5);
    // Landing and standing on the crate: hits straight down.
    ASSERT_FALSE(rec.capsuleHits.empty());
    // Refers into the recorder's vector, so it must not be used once the hits are cleared below.
    const CapsuleHit& landing = rec.capsuleHits.front();
    EXPECT_EQ(landing.collider, &crate);
    EXPECT_EQ(landing.rigidbody(), crate.GetComponent<Rigidbody>());
    EXPECT_LT(landing.moveDirection.y, -0.3f);
    EXPECT_NEAR(landing.normal.y, 1, 1e-3f);
    EXPECT_NEAR(landing.point.y, 0.5f, 2e-3f);
    EXPECT_EQ(landing.capsule, p.capsule);
    // Walking into the box ahead: a horizontal hit, normal facing the capsule.
    rec.capsuleHits.clear();
    p.walker->velocity = {0, 0, 2};
    // Searches anew at each call, because the vector grows while the world runs and a kept
    // iterator could go stale.
    auto ahead = [&] {
        return std::find_if(rec.capsuleHits.begin(), rec.capsuleHits.end(),
                            [](const CapsuleHit& h) { return h.collider->name() == "Ahead"; });
    };
    for (int i = 0; i < 200 && ahead() == rec.capsuleHits.end(); ++i) world.Step();
    // Has to stop the test on failure, as the next line dereferences the result.
    ASSERT_NE(ahead(), rec.capsuleHits.end());
    const CapsuleHit& wall = *ahead();
    // The hit comes in at walking speed: a push can take it; the move then ends blocked.
    EXPECT_NEAR(rec.velocityAtHit[static_cast<size_t>(ahead() - rec.capsuleHits.begin())].z, 2,
                1e-3f);
    EXPECT_NEAR(wall.moveDirection.z, 1, 1e-4f);
    EXPECT_NEAR(wall.moveDirection.y, 0, 1e-4f);
    EXPECT_NEAR(wall.normal.z, -1, 1e-3f);
    EXPECT_GE(wall.moveLength, 0);
    // No hit can lie further along than one frame's walk, 2 / 60 = 0.033 m.
    EXPECT_LE(wall.moveLength, 2.0f / 60 + 1e-4f);
    EXPECT_NEAR(wall.point.z, 2, 1e-3f);
}

TEST(CharacterCapsule, HeightChangesAtRunTimeLetItCrouchUnderABeam) {
    World world(PhysicsOptions());
    AddFloor(world);
    AddBox(world, "Beam", {{0, 1.6f, 3}, {4, 0.8f, 1}});  // underside at y = 1.2, z from 2.5
    Player p = AddPlayer(world);
    p.walker->velocity = {0, 0, 2};
    world.Steps(90);
    EXPECT_NEAR(PositionOf(p).z, 2.5f - 0.4f - p.capsule->skinWidth, 2e-3f);
    // Standing, the capsule reaches to about y = 1.82 and the beam stops it; at height 1 its top
    // is at 1.02, under the beam's 1.2.
    p.capsule->height = 1.0f;
    world.Steps(60);
    EXPECT_GT(PositionOf(p).z, 3.5f);
    EXPECT_NEAR(PositionOf(p).y, 0.5f + 0.02f, 2e-3f);
    RaycastHit hit;
    // Looks down on the capsule from above to see that its collider has shrunk too: the top is at
    // 0.52 + 0.5.
    ASSERT_TRUE(Physics::Raycast(PositionOf(p) + Vector3(0, 3, 0), Vector3::down(), hit, 10,
                                 Physics::kAllLayers));
    EXPECT_NEAR(hit.point.y, 1.02f, 1e-4f);
}

TEST(CharacterCapsule, LayersThatDoNotCollideWithItsOwnDoNotBlockIt) {
    World world(PhysicsOptions());
    AddFloor(world);
    AddBox(world, "Pass", {{0, 1, 2.5f}, {4, 2, 1}, "Ignore Player"});
    AddBox(world, "Wall", {{0, 1, 5.5f}, {4, 2, 1}, "Default"});
    Player p = AddPlayer(world);
    p.walker->velocity = {0, 0, 3};
    world.Steps(120);
    // Had the first box blocked it, the capsule would have stopped before z = 1.6. The 6 m it
    // could walk in 120 frames are enough to reach the wall's face at 5.
    EXPECT_NEAR(PositionOf(p).z, 5 - 0.4f - p.capsule->skinWidth, 2e-3f);
}

TEST(CharacterCapsule, IsPushedOutOfWhatMovesIntoIt) {
    World world(PhysicsOptions());
    AddFloor(world);
    Player p = AddPlayer(world);
    auto& door = AddBox(world, "Door", {{0, 1, 3}, {2, 2, 0.1f}});
    world.Step();
    // The door is 0.1 thick, so its near face comes to z = 0.25, inside the capsule standing at z
    // = 0. The way out is back along z, to below -0.15, with the height unchanged.
    door.transform().SetPosition({0, 1, 0.3f});  // swings into the capsule
    world.Step();
    EXPECT_LT(PositionOf(p).z, 0.25f - 0.4f + 1e-3f);
    EXPECT_NEAR(PositionOf(p).y, kStand, 2e-3f);
}

TEST(CharacterCapsule, DoesNotMoveWhileSwitchedOff) {
    World world(PhysicsOptions());
    AddFloor(world);
    Player p = AddPlayer(world);
    p.capsule->SetEnabled(false);
    // Switched off, a move returns no collision flags and leaves the position alone, and the
    // capsule is no longer registered with the physics.
    EXPECT_EQ(p.capsule->Move({1, 0, 0}), 0u);
    EXPECT_NEAR(PositionOf(p).x, 0, 1e-6f);
    EXPECT_FALSE(PhysicsOf(world).IsRegistered(*p.capsule));
    p.capsule->SetEnabled(true);
    // Works straight after switching on, with no step of the world in between.
    p.capsule->Move({1, 0, 0});
    EXPECT_NEAR(PositionOf(p).x, 1, 1e-5f);
}

}  // namespace
}  // namespace hw::test
