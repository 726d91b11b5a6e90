/*
 * Walks a simulated player through small scenes and compares velocities, ground and platform
 * flags, push forces and footstep spacing with worked-out numbers. Scenes are JSON text put
 * together from fragments and loaded into a world that advances when a test steps it. The first
 * tests use a bare body on a floor, the later ones the whole rig level. Input given once stays in
 * force, so a test sets it, steps the world and then reads the components' public fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CapsuleHit.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Footsteps.h"
#include "player/Player.h"
#include "player/PushRigidbodys.h"
#include "player/RBCharacterController.h"
#include "support/PlayerRig.h"

namespace ward {
namespace {

using test::SceneWorld;

// The character parts of the rig: capsule, controller, pusher and footsteps on the root,
// the camera at eye height; `root` adds fields to the root object.
std::string BodyScene(const std::string& extraObjects = "", const std::string& controller = "",
                      float y = 0.92f) {
    // Both text arguments are spliced in behind an existing element, so a non-empty one must bring
    // its own leading comma, as `, "active": false` does. At the default y of 0.92 a capsule of
    // height 1.8 has its bottom at 0.92 - 0.9 = 0.02.
    return std::string(R"({ "scene": "MoveTest", "objects": [ )") + test::kFloor + R"(,
        { "name": "Player", "layer": "Player", "position": [0, )" +
           std::to_string(y) + R"(, 0],
          "components": [
            { "type": "CharacterCapsule", "height": 1.8, "radius": 0.3 },
            { "type": "RBCharacterController", "Ground": 1 )" +
           controller + R"( },
            { "type": "PushRigidbodys" },
            { "type": "Footsteps", "_Footsteps": "./Feet",
              "footStepClip1": "clip:footstep_concrete_1", "footStepClip2": "clip:footstep_concrete_2",
              "footStepClip3": "clip:footstep_concrete_3", "footStepClip4": "clip:footstep_concrete_4" } ],
          "children": [
            { "name": "Feet", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
            { "name": "Head", "position": [0, 0.7, 0], "children": [
                { "name": "Cam", "tag": "MainCamera", "components": [ { "type": "Camera" } ] } ] } ] } )" +
           extraObjects + "] }";
}

struct Body : SceneWorld {
    explicit Body(const std::string& extraObjects = "", const std::string& controller = "",
                  float y = 0.92f) {
        Load(BodyScene(extraObjects, controller, y));
        world.Step();
    }
    RBCharacterController& rbcc() { return Get<RBCharacterController>("Player"); }
    hw::CharacterCapsule& capsule() { return Get<hw::CharacterCapsule>("Player"); }
    Footsteps& steps() { return Get<Footsteps>("Player"); }
    hw::AudioSource& feet() { return Get<hw::AudioSource>("Player/Feet"); }
    hw::Transform& player() { return Object("Player").transform(); }
    hw::Transform& cam() { return Object("Player/Head/Cam").transform(); }
    // The capsule's velocity once it has settled into the motion.
    hw::Vector3 SteadyVelocity(hw::Vector3 input) {
        // Move takes sideways in x and forward in y, while the returned world velocity has forward
        // in z for a level view at heading 0. One call covers all 20 steps because the controller
        // keeps the last input.
        rbcc().Move(input);
        world.Steps(20);
        return capsule().velocity();
    }
};

// One run's input, mode and view, with the velocity they must give. In `view`, x is the pitch,
// positive looking down, and y the heading, with 90 facing +x.
struct SpeedCase {
    const char* name;
    hw::Vector2 input;  // x sideways, y forward
    bool run;
    bool damp;
    hw::Vector3 view;    // the camera's Euler angles
    hw::Vector3 expect;  // world velocity
};

class ControllerSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(ControllerSpeed, MovesRelativeToTheViewUnderTheCap) {
    const SpeedCase& c = GetParam();
    Body b;
    b.cam().SetEulerAngles(c.view);
    if (c.run) b.rbcc().RunSpeed();
    b.rbcc()._dampXMovement = c.damp;
    hw::Vector3 v = b.SteadyVelocity({c.input.x, c.input.y, 0});
    EXPECT_NEAR(v.x, c.expect.x, 0.02);
    EXPECT_NEAR(v.z, c.expect.z, 0.02);
    EXPECT_NEAR(v.y, 0, 0.02);  // pressed onto the floor, not through it
    EXPECT_TRUE(b.rbcc()._isGrounded);
}

INSTANTIATE_TEST_SUITE_P(
    Caps, ControllerSpeed,
    ::testing::Values(
        SpeedCase{"WalkFullForward", {0, 1}, false, false, {}, {0, 0, 2.9f}},
        SpeedCase{"RunFullForward", {0, 1}, true, false, {}, {0, 0, 3.6f}},
        SpeedCase{"WalkSmallDeflection", {0, 0.4f}, false, false, {}, {0, 0, 2.0f}},
        SpeedCase{"RunSmallDeflection", {0, 0.4f}, true, false, {}, {0, 0, 2.0f}},
        SpeedCase{"DiagonalCapped", {-1, 1}, false, false, {}, {-2.0506f, 0, 2.0506f}},
        SpeedCase{"DampedSideways", {1, 0}, false, true, {}, {1.45f, 0, 0}},
        SpeedCase{"DampedBackwards", {0, -1}, false, true, {}, {0, 0, -2.9f / 3}},
        SpeedCase{"DampedForwardUnchanged", {0, 1}, false, true, {}, {0, 0, 2.9f}},
        SpeedCase{"TurnedView", {0, 1}, false, false, {0, 90, 0}, {2.9f, 0, 0}},
        SpeedCase{"LookingDown", {0, 1}, false, false, {60, 90, 0}, {2.9f, 0, 0}},
        SpeedCase{"LookingStraightDown", {0, 1}, false, false, {90, 90, 0}, {2.9f, 0, 0}},
        SpeedCase{"LookingStraightUp", {0, 1}, false, false, {-90, 0, 0}, {0, 0, 2.9f}}),
    test::CaseName());

TEST(RBCharacterController, SpeedCapsSwitchAndFade) {
    Body b;
    RBCharacterController& c = b.rbcc();
    EXPECT_FLOAT_EQ(c._walkSpeed, 2.9f);
    EXPECT_FLOAT_EQ(c._runSpeed, 3.6f);
    EXPECT_FLOAT_EQ(c._actMaxSpeed, 2.9f);

    c.FadeToSpeed(false, 0.5f);
    b.Run(0.25);
    // Halfway through, an even fade from 2.9 to 3.6 stands at 3.25; the bounds leave room for
    // frame timing.
    EXPECT_GT(c._actMaxSpeed, 3.0f);
    EXPECT_LT(c._actMaxSpeed, 3.5f);
    b.Run(0.5);
    // The fade never writes its end value.
    EXPECT_LT(c._actMaxSpeed, 3.6f);
    // At 60 frames per second the fade has 30 frames, so its last value before the end is about
    // 3.6 - 0.7 / 30 = 3.577.
    EXPECT_GT(c._actMaxSpeed, 3.55f);

    // A switch stops a running fade.
    c.FadeToSpeed(true, 1.0f);
    b.world.Step();
    c.SetSpeed(0);
    // Longer than the 1.0 s of the fade: had it gone on, it would have overwritten the 0 by now.
    b.Run(1.2);
    EXPECT_FLOAT_EQ(c._actMaxSpeed, 0);
    EXPECT_NEAR(b.SteadyVelocity({0, 1, 0}).magnitude(), 0, 1e-4);
}

// The player starts at height 3, so that gravity would show as a change of position if it acted.
TEST(RBCharacterController, InactiveNeitherMovesNorFallsNorSteps) {
    Body b("", R"(, "active": false)", 3.0f);
    b.rbcc().Move({0, 1, 0});
    const hw::Vector3 start = b.player().position();
    b.world.Steps(60);
    EXPECT_EQ(b.player().position(), start);
    EXPECT_EQ(b.capsule().velocity(), hw::Vector3::zero());
    EXPECT_FLOAT_EQ(b.steps().stepCycleProgress, 0);
    EXPECT_TRUE(b.feet().oneShots().empty());

    b.rbcc().Enable();
    b.world.Steps(3);
    // Three frames last 0.05 s, in which a free fall from rest covers about 1 cm, so coming down
    // from height 3 takes something much faster.
    EXPECT_LT(b.player().position().y, 1.0f);  // dropped onto the floor at once
    b.rbcc().Disable();
    EXPECT_FALSE(b.rbcc().active);
}

// The trigger is a 2 m cube centred at height 1, so a player starting at the origin is inside it
// from the beginning.
constexpr const char* kPlatform = R"(,
    { "name": "Lift", "position": [0, 1, 0], "layer": "Ignore Raycast", "tag": "PlayerPlatform",
      "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true } ] })";

// Entering parents the player to the platform, the parenting carries it along, and walking out
// clears the parent. The log counts show that each change is acted on once, not on every frame
// spent inside.
TEST(RBCharacterController, RidesAPlatformOnceAndLeavesIt) {
    Body b(kPlatform);
    b.world.Steps(30);
    EXPECT_TRUE(b.rbcc()._onPlatform);
    EXPECT_EQ(b.player().parent(), &b.Object("Lift").transform());
    EXPECT_EQ(b.world.log().Count("OnPlatform"), 1u);

    // The platform carries the player along.
    b.Object("Lift").transform().SetPosition({0, 1, 0.5f});
    b.world.Steps(2);
    EXPECT_NEAR(b.player().position().z, 0.5f, 0.05f);

    b.rbcc().Move({0, 1, 0});
    // 1.5 s at 2.9 m/s cover about 4.35 m, while the trigger, now centred at z = 0.5, ends at z =
    // 1.5.
    b.Run(1.5);
    EXPECT_FALSE(b.rbcc()._onPlatform);
    EXPECT_EQ(b.player().parent(), nullptr);
    EXPECT_EQ(b.world.log().Count("LeavePlatform"), 1u);
    EXPECT_EQ(b.world.log().Count("OnPlatform"), 1u);
}

// The zone has the same box, layer and trigger flag as the lift but no tag, so it is the tag that
// makes a platform.
TEST(RBCharacterController, OtherTriggersAreNoPlatform) {
    Body b(R"(,
        { "name": "Zone", "position": [0, 1, 0], "layer": "Ignore Raycast",
          "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true } ] })");
    b.world.Steps(10);
    EXPECT_FALSE(b.rbcc()._onPlatform);
    EXPECT_EQ(b.player().parent(), nullptr);
    EXPECT_FALSE(b.world.log().Contains("OnPlatform"));
}

// A loose box in the air, without gravity: what a push does shows in its velocity.
constexpr const char* kLooseBox = R"(,
    { "name": "Box", "position": [5, 3, 5],
      "components": [ { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] },
                      { "type": "Rigidbody", "mass": 2, "useGravity": false } ] })";

struct HitCase {
    const char* name;
    hw::Vector3 moveDirection;
    float weight;
    bool kinematic;
    hw::Vector3 force;  // expected, newtons
};

class PushHit : public ::testing::TestWithParam<HitCase> {};

// The contact is built by hand because the box hangs at (5, 3, 5), away from a player walking
// along z. The player must already be walking, since a push ahead is taken from the capsule's
// velocity.
TEST_P(PushHit, PressesDownOrPushesWithTheCapsulesVelocity) {
    const HitCase& c = GetParam();
    Body b(kLooseBox);
    hw::Rigidbody& body = b.Get<hw::Rigidbody>("Box");
    body.SetIsKinematic(c.kinematic);
    b.Get<PushRigidbodys>("Player").weight = c.weight;
    b.rbcc().Move({0, 1, 0});
    b.world.Steps(20);  // walking at 2.9 m/s along +z
    ASSERT_NEAR(b.capsule().velocity().z, 2.9f, 0.02);

    hw::CapsuleHit hit;
    hit.capsule = &b.capsule();
    hit.collider = b.Object("Box").GetComponent<hw::Collider>();
    hit.point = b.Object("Box").transform().position();
    hit.moveDirection = c.moveDirection;
    const hw::Vector3 before = body.velocity();
    b.Get<PushRigidbodys>("Player").OnCapsuleHit(hit);
    b.world.Step(0.02);  // one physics step
    const hw::Vector3 dv = body.velocity() - before;
    // Stepping down with weight 6 gives -60 / 2 × 0.02 = -0.6 m/s. A push ahead gives 5.8 / 2 ×
    // 0.02 = 0.058 m/s, still far above the tolerance of 0.001.
    const hw::Vector3 expect = c.force / 2.0f * 0.02f;  // dv = F / m × dt
    EXPECT_NEAR(dv.x, expect.x, 1e-3);
    EXPECT_NEAR(dv.y, expect.y, 1e-3);
    EXPECT_NEAR(dv.z, expect.z, 1e-3);
}

// Pressing down is ten times the weight and goes straight down even when the move direction leans
// sideways: weight 3 gives 30 N. The y of the move direction picks the case: -0.9 counts as
// downward, -0.3 does not. A push ahead follows the walking velocity, 2.9 × 2 = 5.8 N along z, so
// the slight dip leaves no trace in it.
INSTANTIATE_TEST_SUITE_P(
    Forces, PushHit,
    ::testing::Values(HitCase{"SteppingDown", {0, -1, 0}, 6, false, {0, -60, 0}},
                      HitCase{"SteppingDownLight", {0.3f, -0.9f, 0}, 3, false, {0, -30, 0}},
                      HitCase{"Ahead", {0, 0, 1}, 6, false, {0, 0, 2.9f * 2}},
                      HitCase{"SlightlyDownIsAhead", {0, -0.3f, 0.95f}, 6, false, {0, 0, 2.9f * 2}},
                      HitCase{"Kinematic", {0, -1, 0}, 6, true, {0, 0, 0}}),
    test::CaseName());

// The wall has a collider but no Rigidbody, so there is nothing to push. Its near face is at z =
// 1.4, and an unhindered second at 2.9 m/s would end near z = 2.9.
TEST(PushRigidbodys, StaticCollidersAreLeftAlone) {
    Body b(R"(, { "name": "Wall", "position": [0, 1, 1.5],
                  "components": [ { "type": "BoxCollider", "size": [4, 2, 0.2] } ] })");
    b.rbcc().Move({0, 1, 0});
    b.Run(1.0);
    EXPECT_EQ(b.Object("Wall").transform().position(), (hw::Vector3{0, 1, 1.5f}));
    EXPECT_LT(b.player().position().z, 1.5f);
}

// Distances go straight into the cycle with no world steps in between, so walking adds nothing to
// them. `_LastStepIndex` stays 0 until a step has sounded.
TEST(Footsteps, AStepNeedsMoreThanTheDistance) {
    Body b;
    Footsteps& f = b.steps();
    f.stepCycleProgress = 0;  // whatever settling onto the floor added
    f.AdvanceStepCycle(1.4f);
    EXPECT_EQ(f._LastStepIndex, 0);
    EXPECT_TRUE(b.feet().oneShots().empty());
    f.AdvanceStepCycle(0.001f);
    EXPECT_NE(f._LastStepIndex, 0);
    EXPECT_EQ(b.feet().oneShots().size(), 1u);
    // The excess of 0.001 is dropped, not carried over into the next step.
    EXPECT_FLOAT_EQ(f.stepCycleProgress, 0);
}

class FootstepPace : public ::testing::TestWithParam<float> {};

// Whatever the speed, a step sounds as soon as more than 1.4 m have been walked since the
// last one; no clip twice in a row, all four in use, volume within 0.5..1.
TEST_P(FootstepPace, OneStepPerDistanceNeverTheSameClipTwice) {
    const float speed = GetParam();
    Body b;
    b.rbcc().SetSpeed(speed);
    b.rbcc().Move({0, 1, 0});
    b.world.Steps(5);
    std::map<std::string, int> clipIndex;
    for (int i = 1; i <= 4; ++i) clipIndex["footstep_concrete_" + std::to_string(i)] = i;

    // A voice can stay in the one-shot list for several frames, so its id decides whether it is
    // new.
    std::set<uint64_t> heard;
    std::vector<int> order;
    std::vector<float> stepZ;
    float lastZ = b.player().position().z;
    float frameDistance = 0;
    // 18 m, well inside the floor: falling off its edge would sound a step every frame.
    const int frames = static_cast<int>(18.0f / speed * 60);
    for (int frame = 0; frame < frames; ++frame) {
        b.world.Step();
        const float z = b.player().position().z;
        // The longest frame is how far a step can overshoot the threshold, because positions
        // change once per frame.
        frameDistance = std::max(frameDistance, z - lastZ);
        lastZ = z;
        for (const hw::AudioVoice& v : b.feet().oneShots()) {
            if (!heard.insert(v.id).second) continue;
            order.push_back(clipIndex.at(v.clip->name()));
            stepZ.push_back(z);
            EXPECT_GE(v.volumeScale, 0.5f);
            EXPECT_LE(v.volumeScale, 1.0f);
        }
    }
    // 18 m hold about 12 steps of a little over 1.4 m, so 8 leaves a margin.
    ASSERT_GE(order.size(), 8u);
    for (size_t i = 1; i < order.size(); ++i) {
        EXPECT_NE(order[i], order[i - 1]) << "step " << i;
        const float walked = stepZ[i] - stepZ[i - 1];
        EXPECT_GT(walked, 1.4f) << "step " << i;
        // At 3.6 m/s a frame covers 0.06 m, so the gaps lie between 1.4 and 1.46 m.
        EXPECT_LE(walked, 1.4f + frameDistance + 1e-3f) << "step " << i;
    }
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FootstepPace, ::testing::Values(1.0f, 2.9f, 3.6f),
                         [](const ::testing::TestParamInfo<float>& p) {
                             // Test names cannot contain a decimal point, so 2.9 becomes
                             // TenthsPerSecond29.
                             return "TenthsPerSecond" +
                                    std::to_string(static_cast<int>(p.param * 10));
                         });

}  // namespace
}  // namespace ward

namespace ward {
namespace {

// The whole rig in developer mode, its camera bob playing, looking `pitch` degrees down
// at `heading`: forward input must walk along the heading however close to vertical the
// view is, and whichever way the bob tips it.
struct HeadingCase {
    const char* name;
    float pitch, heading;
    bool walking;  // the walking bob (pitch and roll) instead of the idle one
};

class ViewHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(ViewHeading, ForwardFollowsTheHeadingNearVertical) {
    const HeadingCase& c = GetParam();
    test::SceneWorld w;
    w.Load(test::RigLevel());
    hw::InputFeed& feed = w.world.Module<hw::InputSystem>().feed();
    feed.Look(c.pitch, c.heading);
    w.world.Step();
    if (c.walking) w.Get<Player>("Player").StartMoving();
    feed.HoldAxis("Vertical", 1);
    hw::Transform& root = w.Object("Player").transform();
    // Over a whole bob cycle, every frame's step points along the heading.
    for (int frame = 0; frame < 90; ++frame) {
        const hw::Vector3 before = root.position();
        w.world.Step();
        hw::Vector3 step = root.position() - before;
        step.y = 0;
        if (frame < 10) continue;  // settling onto the floor
        // Walking at 2.9 m/s covers 0.048 m per frame. The check also keeps atan2 from judging a
        // step too short to have a direction.
        ASSERT_GT(step.magnitude(), 0.04f) << "frame " << frame;
        const float heading = std::atan2(step.x, step.z) * 57.29578f;
        // DeltaAngle wraps the difference: for heading 200 atan2 yields -160, which is the same
        // direction and counts as 0.
        EXPECT_NEAR(hw::Mathf::DeltaAngle(c.heading, heading), 0, 1.5f) << "frame " << frame;
    }
}

// The steeper the view, the less of its forward direction lies along the floor: cos 89° is 0.017,
// cos 89.99° about 0.00017. At 90 and -90 nothing is left, so the heading has to come from
// something other than the forward vector alone.
INSTANTIATE_TEST_SUITE_P(NearVertical, ViewHeading,
                         ::testing::Values(HeadingCase{"Down80", 80, 0, true},
                                           HeadingCase{"Down89", 89, 0, true},
                                           HeadingCase{"Down89_99", 89.99f, 0, false},
                                           HeadingCase{"Down89_99Walking", 89.99f, 30, true},
                                           HeadingCase{"StraightDown", 90, 120, true},
                                           HeadingCase{"StraightUp", -90, 200, true},
                                           HeadingCase{"Up89", -89, 0, true},
                                           HeadingCase{"Level", 0, 45, true}),
                         test::CaseName());

// Where the ground is checked: at the capsule's bottom wherever the player is now, on the
// rig's ground layers.
struct GroundCase {
    const char* name;
    const char* extra;   // more scene objects
    hw::Vector3 spawn;   // the rig's start
    hw::Vector3 moveTo;  // where the player is placed after settling (unless zero)
    float height;        // the capsule's height after settling (0: as it is)
    bool grounded;
};

class GroundCheck : public ::testing::TestWithParam<GroundCase> {};

// The box fills heights 0 to 1 at x = 30. A capsule of height 1.8 placed at y = 1.92 has its
// bottom at 1.02, just above the top.
std::string Block(const char* layer) {
    return std::string(R"(, { "name": "Block", "layer": ")") + layer +
           R"(", "position": [30, 0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [2, 1, 2] } ] })";
}

TEST_P(GroundCheck, AtTheCapsulesBottomOnTheGroundLayers) {
    const GroundCase& c = GetParam();
    test::SceneWorld w;
    std::string level = test::RigLevel(c.extra);
    // The start is swapped in the level's text before loading, so this string must match the rig
    // level to the letter. If it does not, the assertion below stops the test instead of letting
    // it run from the wrong place.
    const std::string start = "\"position\": [0, 0.92, 0] }";
    const size_t at = level.find(start);
    ASSERT_NE(at, std::string::npos);
    level.replace(at, start.size(),
                  "\"position\": [" + std::to_string(c.spawn.x) + ", " + std::to_string(c.spawn.y) +
                      ", " + std::to_string(c.spawn.z) + "] }");
    w.Load(level);
    w.Run(1.0);
    RBCharacterController& rbcc = w.Get<RBCharacterController>("Player");
    // Zero means stay put, so a case cannot ask for the origin itself.
    if (c.moveTo != hw::Vector3::zero()) {
        w.Object("Player").transform().SetPosition(c.moveTo);
        rbcc._Gravity = 0;  // held where it was put
    }
    if (c.height > 0) w.Get<hw::CharacterCapsule>("Player").height = c.height;
    w.world.Steps(3);
    EXPECT_EQ(rbcc._isGrounded, c.grounded) << w.Object("Player").transform().position().y;
    const hw::CharacterCapsule& capsule = w.Get<hw::CharacterCapsule>("Player");
    // A capsule is no shorter than its two round caps, so the radius takes over when half the
    // height is less: height 0.4 with radius 0.3 reaches down 0.3, not 0.2.
    const float bottom = w.Object("Player").transform().position().y -
                         std::max(capsule.height * 0.5f, capsule.radius);
    EXPECT_NEAR(rbcc._GroundCheckPosition.y, bottom + 0.1f, 1e-3f);
}

// The cases keep c_str() pointers into these strings, so they must last for the whole run and
// cannot be temporaries.
const std::string kDoorBlock = Block("Door");
const std::string kPickupBlock = Block("Pickups");
const std::string kToolBlock = Block("Tool");
const std::string kEnemyBlock = Block("Enemies");
const std::string kIgnorePlayerBlock = Block("Ignore Player");

// HighUpAboveTheStart stays over the floor but 3 m up, where a check tied to the starting height
// would still report ground. The last case repeats its spawn point as the target because the
// player drops through the block in the first second and has to be put back on it.
INSTANTIATE_TEST_SUITE_P(
    Places, GroundCheck,
    ::testing::Values(GroundCase{"SpawnedInTheAir", "", {0, 4, 0}, {}, 0, true},
                      GroundCase{"OverAHole", "", {0, 0.92f, 0}, {30, 0.92f, 0}, 0, false},
                      GroundCase{"HighUpAboveTheStart", "", {0, 0.92f, 0}, {0, 3, 0}, 0, false},
                      GroundCase{"Crouched", "", {0, 0.92f, 0}, {}, 0.4f, true},
                      GroundCase{"OnADoorLeaf", kDoorBlock.c_str(), {30, 1.92f, 0}, {}, 0, true},
                      GroundCase{
                          "OnADroppedPickup", kPickupBlock.c_str(), {30, 1.92f, 0}, {}, 0, true},
                      GroundCase{"OnATool", kToolBlock.c_str(), {30, 1.92f, 0}, {}, 0, true},
                      GroundCase{"OnAnEnemy", kEnemyBlock.c_str(), {30, 1.92f, 0}, {}, 0, true},
                      // The player passes through these, so standing on them is falling.
                      GroundCase{"IgnorePlayerIsNoGround",
                                 kIgnorePlayerBlock.c_str(),
                                 {30, 1.92f, 0},
                                 {30, 1.92f, 0},
                                 0,
                                 false}),
    test::CaseName());

}  // namespace
}  // namespace ward
