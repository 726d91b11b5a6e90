/*
 * Drives navigation agents through a real world and baked floors, and checks path queries,
 * walking, turning, stopping, warping, enabling and loading from scene files. Most tests bake a
 * mesh, place an agent, give it a goal and then step the world at a fixed frame time, reading
 * progress from the agent's remaining distance and its transform. Where a test supplies the
 * velocity, a small behaviour on the same object hands it over in every update; otherwise the
 * agent uses its own speed and acceleration. The mesh has to be baked before a destination is set,
 * because without one the agent refuses it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NavFixtures.h"
#include "app/Validator.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavModule.h"
#include "platform/nav/Navigation.h"

namespace hw {
namespace {

using test::AddFloor;
using test::HorizontalDistance;
using test::kHeightTolerance;
using test::kWallEndX;
using test::OpenFloor;
using test::Options;
using test::TempDir;
using test::WalledFloor;

// One simulated frame, so 60 steps make a second and a speed of 1.2 covers 0.02 units per step.
// The distance tolerances in the tests are chosen against steps of this size.
constexpr float kDt = 1.0f / 60.0f;

// Feeds the agent on its object a velocity every frame, as the enemies do with root motion.
class VelocityFeed : public Behaviour {
public:
    Vector3 velocity;
    // The agent is looked up on each update and dereferenced unchecked, so this behaviour belongs
    // only on an object that already has a NavAgent.
    void Update() override { GetComponent<NavAgent>()->SetVelocity(velocity); }
};

// Takes the smallest horizontal distance from p to any segment of the path. The list must not be
// empty: the first corner gives the starting value, which is also the whole answer for a path of
// one corner.
float DistanceToPolyline(Vector3 p, const std::vector<Vector3>& corners) {
    float best = HorizontalDistance(p, corners.front());
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vector3 a = corners[i], b = corners[i + 1];
        const Vector3 ab{b.x - a.x, 0, b.z - a.z};
        const float len2 = ab.sqrMagnitude();
        // Projects p onto the segment as a fraction of its length. From (0,0,0) to (4,0,0) with p
        // at (1,0,2), t is 4/16 = 0.25, the nearest point is (1,0,0) and the distance 2. Two equal
        // corners give a zero length, where t stays 0 instead of dividing by zero.
        float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2 : 0;
        // Past an end the nearest point is that end: p.x = 6 in the same segment gives t = 1.5,
        // cut to 1.
        t = std::clamp(t, 0.0f, 1.0f);
        best = std::min(best, HorizontalDistance(p, a + ab * t));
    }
    return best;
}

// A fresh world for each test, since GoogleTest builds a new fixture every time. The world must
// stay declared above `nav`, which is a reference taken from it during construction.
struct NavAgentTest : testing::Test {
    World world{Options()};
    NavModule& nav = world.Module<NavModule>();

    // The transform is set before the component is added, so the agent joins an object that
    // already stands in its place. Yaw is in degrees, and 0 faces +z.
    NavAgent& MakeAgent(Vector3 at, float yaw = 0) {
        GameObject& go = world.CreateGameObject("Agent");
        go.transform().SetPosition(at);
        go.transform().SetEulerAngles({0, yaw, 0});
        return go.AddComponent<NavAgent>();
    }
    // Attaches the feed to the agent's own object, where its update looks for the agent. The
    // velocity is sent again every frame until the returned feed is changed.
    VelocityFeed& Feed(NavAgent& agent, Vector3 velocity) {
        auto& feed = agent.gameObject().AddComponent<VelocityFeed>();
        feed.velocity = velocity;
        return feed;
    }
    Vector3 At(const NavAgent& agent) const { return agent.transform().position(); }
};

TEST_F(NavAgentTest, QueriesOnTheSceneMesh) {
    NavGeometry g = WalledFloor();
    AddFloor(g, 8, 12, -2, 2);  // island beyond the floor's +x edge
    ASSERT_TRUE(nav.Bake(g));
    NavAgent& agent = MakeAgent({0, 0, -3});

    // `status` also decides the expected return value: a query returns true for a Partial path as
    // well as a Complete one, and false only for Invalid.
    struct Case {
        const char* name;
        Vector3 to;
        NavPathStatus status;
    };
    const Case cases[] = {
        {"round the wall", {0, 0, 3}, NavPathStatus::Complete},
        {"to the island", {10, 0, 1}, NavPathStatus::Partial},
        {"off the mesh", {0, 0, 30}, NavPathStatus::Invalid},
    };
    for (const Case& c : cases) {
        NavPath query, agents;
        EXPECT_EQ(Navigation::CalculatePath(At(agent), c.to, query),
                  c.status != NavPathStatus::Invalid)
            << c.name;
        EXPECT_EQ(query.status, c.status) << c.name;
        // The agent's own query starts from where it stands, so it must agree with the static
        // query from the same position in result, status and number of corners.
        EXPECT_EQ(agent.CalculatePath(c.to, agents), c.status != NavPathStatus::Invalid) << c.name;
        EXPECT_EQ(agents.status, c.status) << c.name;
        EXPECT_EQ(agents.corners.size(), query.corners.size()) << c.name;
    }
    NavPath round;
    ASSERT_TRUE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, round));
    for (size_t i = 1; i < round.corners.size(); ++i) {
        const Vector3 a = round.corners[i - 1], b = round.corners[i];
        // Only a segment with its ends on different sides of z = 0 crosses the wall's line, which
        // also keeps b.z - a.z from being zero. From (3,0,-1) to (5,0,1) the crossing is at x = 3
        // + 2 * 1 / 2 = 4, and that x must lie beyond the wall's end.
        if ((a.z < 0) != (b.z < 0)) {
            EXPECT_GT(a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z), kWallEndX) << "through the wall";
        }
    }
    EXPECT_FALSE(agent.hasPath()) << "asking for a path does not set one";

    NavHit hit;
    // The sample point floats half a unit above the floor, inside the search distance of 1, and
    // the hit must come down onto the surface.
    EXPECT_TRUE(Navigation::SamplePosition({1, 0.5f, -3}, 1, hit));
    EXPECT_NEAR(hit.position.y, 0, kHeightTolerance);
    EXPECT_TRUE(Navigation::Raycast({0, 0, -3}, {0, 0, 3}, hit)) << "the wall stops the ray";

    // No mesh: every query fails the same way the mesh's own do off the mesh.
    nav.ClearMesh();
    // Starts with one corner in it, so that the check for emptiness proves a failed query clears
    // old results and doesn't merely leave them alone.
    NavPath none;
    none.corners.push_back({});
    EXPECT_FALSE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, none));
    EXPECT_EQ(none.status, NavPathStatus::Invalid);
    EXPECT_TRUE(none.corners.empty());
    EXPECT_FALSE(Navigation::SamplePosition({1, 0, -3}, 1, hit));
    EXPECT_EQ(Navigation::CurrentMesh(), nullptr);
}

TEST_F(NavAgentTest, SetVelocityDrivesItAlongTheCornersToItsStoppingDistance) {
    ASSERT_TRUE(nav.Bake(WalledFloor()));
    NavAgent& agent = MakeAgent({0, 0, -3});
    agent.stoppingDistance = 1.0f;
    agent.autoBraking = false;
    agent.speed = 10;  // unused while a velocity is set
    // Only the size counts: the path gives the direction.
    const float setSpeed = 1.2f;
    // Points straight away from the goal, so an agent that followed the vector's direction would
    // leave the path at once.
    Feed(agent, {0, 0, -setSpeed});

    ASSERT_TRUE(agent.SetDestination({0, 0, 3}));
    ASSERT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    // A copy, so the walk is measured against the corners as first planned, whatever the agent
    // does to its path on the way.
    const std::vector<Vector3> corners = agent.path().corners;
    // Three corners mean at least one bend between start and goal; without it the check for cut
    // corners below would have nothing to test.
    ASSERT_GE(corners.size(), 3u);
    // With the agent still at the start, the remaining distance must equal the summed length of
    // all segments.
    EXPECT_NEAR(
        agent.remainingDistance(),
        [&] {
            float sum = 0;
            for (size_t i = 1; i < corners.size(); ++i)
                sum += HorizontalDistance(corners[i - 1], corners[i]);
            return sum;
        }(),
        0.02f);

    std::vector<float> nearestToCorner(corners.size(), 1e9f);
    int frames = 0;
    // The frame limit ends the loop if the agent gets stuck: 1200 steps of 0.02 would cover 24
    // units. The small margin lets rounding at the stopping distance count as arrival.
    for (; frames < 1200 && agent.remainingDistance() > agent.stoppingDistance + 1e-4f; ++frames) {
        const float before = agent.remainingDistance();
        world.Step(kDt);
        const float walked = before - agent.remainingDistance();
        // A full step is demanded only while more than one step (0.02 plus tolerance) is left
        // before the stopping distance. The last step may be shorter, because the agent must land
        // on that distance and not run over it.
        if (before - agent.stoppingDistance > setSpeed * kDt + 1e-3f) {
            ASSERT_NEAR(walked, setSpeed * kDt, 1e-3f) << "frame " << frames;
        }
        const Vector3 p = At(agent);
        ASSERT_LT(DistanceToPolyline(p, corners), 0.02f) << "frame " << frames;
        ASSERT_NEAR(p.y, 0, kHeightTolerance);
        for (size_t i = 0; i < corners.size(); ++i)
            nearestToCorner[i] = std::min(nearestToCorner[i], HorizontalDistance(p, corners[i]));
    }
    EXPECT_NEAR(agent.remainingDistance(), 1.0f, 1e-3f);
    // Inner corners only: the first is the start, and the last is not reached because the agent
    // halts 1 unit short of it.
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        EXPECT_LT(nearestToCorner[i], 0.02f) << "corner " << i << " was cut";

    const Vector3 arrived = At(agent);
    // The feed goes on sending its velocity during this second, yet the agent must stay put,
    // report zero velocity and still keep its path.
    world.Steps(60, kDt);
    EXPECT_LT(HorizontalDistance(At(agent), arrived), 1e-4f) << "moved on past the stopping point";
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    EXPECT_EQ(agent.desiredVelocity(), Vector3::zero());
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavAgentTest, SetVelocityCountsOnlyWhatIsFiniteAcrossTheGround) {
    ASSERT_TRUE(nav.Bake(OpenFloor()));
    struct Case {
        const char* name;
        Vector3 set;
        float speed;
    };
    // `speed` is the length of the horizontal part: (0.6, 5, 0.8) gives sqrt(0.36 + 0.64) = 1,
    // with the 5 ignored. A NaN or infinite component makes the whole velocity count as zero.
    const Case cases[] = {
        {"backwards", {0, 0, -0.9f}, 0.9f},
        {"with a vertical part", {0.6f, 5, 0.8f}, 1.0f},
        {"zero", {0, 0, 0}, 0},
        {"not finite", {NAN, 0, 1}, 0},
        {"infinite", {INFINITY, 0, 0}, 0},
    };
    // Each case gets its own lane, 2 units from the next, because the agents of earlier cases stay
    // in the world and are stepped too.
    float z = -4;
    for (const Case& c : cases) {
        NavAgent& agent = MakeAgent({-4, 0, z});
        Feed(agent, c.set);
        ASSERT_TRUE(agent.SetDestination({4, 0, z}));
        const float before = agent.remainingDistance();
        world.Step(kDt);
        EXPECT_NEAR(before - agent.remainingDistance(), c.speed * kDt, 1e-4f) << c.name;
        // The goal lies along +x, so the reported velocity must point that way even when the
        // vector fed in points along z.
        EXPECT_NEAR(agent.velocity().x, c.speed, 1e-2f) << c.name;
        EXPECT_TRUE(std::isfinite(At(agent).x)) << c.name;
        z += 2;
    }
}

// Runs its test once per value of the parameter, which becomes the agent's autoBraking.
class NavAgentBraking : public NavAgentTest, public testing::WithParamInterface<bool> {};

TEST_P(NavAgentBraking, OwnSpeedRampsUpAndBrakesOnlyWhenAsked) {
    ASSERT_TRUE(nav.Bake(OpenFloor()));
    NavAgent& agent = MakeAgent({-4, 0, 0});
    agent.speed = 3;
    agent.acceleration = 8;
    agent.stoppingDistance = 0.5f;
    agent.autoBraking = GetParam();
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));

    std::vector<float> speeds;
    for (int i = 0; i < 600 && agent.remainingDistance() > 0.5f + 1e-4f; ++i) {
        const float before = agent.remainingDistance();
        world.Step(kDt);
        // Speed is taken from how much the path shortened in the frame, not from what the agent
        // reports. That works because the path is straight.
        speeds.push_back((before - agent.remainingDistance()) / kDt);
    }
    EXPECT_NEAR(agent.remainingDistance(), 0.5f, 1e-3f);
    ASSERT_GT(speeds.size(), 10u);
    // The first frame may gain only acceleration times frame time, 8 / 60, or about 0.133.
    EXPECT_NEAR(speeds.front(), 8 * kDt, 1e-3f) << "starts from rest";
    EXPECT_NEAR(*std::max_element(speeds.begin(), speeds.end()), 3, 1e-3f);
    float largestChange = 0;
    for (size_t i = 1; i < speeds.size(); ++i)
        largestChange = std::max(largestChange, std::fabs(speeds[i] - speeds[i - 1]));
    largestChange = std::max(largestChange, speeds.back());  // the drop to rest
    // With braking, no change between frames, the final drop to rest included, may exceed two
    // frames of acceleration: 2 * 8 / 60, or about 0.267.
    if (GetParam()) {
        // Within the acceleration, up to one frame's rounding at the very end.
        EXPECT_LE(largestChange, 2 * 8 * kDt + 1e-3f);
    } else {
        EXPECT_GT(speeds.back(), 1.0f) << "no braking: still fast in the last moving frame";
    }
}

INSTANTIATE_TEST_SUITE_P(AutoBraking, NavAgentBraking, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             // These become the last part of the test names, so they must be
                             // unique and may hold only letters, digits and underscores.
                             return p.param ? "On" : "Off";
                         });

TEST_F(NavAgentTest, TurnsTowardsItsTravelAtItsAngularSpeed) {
    ASSERT_TRUE(nav.Bake(OpenFloor()));
    for (float angularSpeed : {90.0f, 360.0f}) {
        // The z offset puts the two agents in separate lanes, at -2.5 for 90 degrees per second
        // and -1 for 360, since the first is still there when the second runs.
        NavAgent& agent = MakeAgent({-3, 0, -3 + angularSpeed / 180});  // facing +z
        agent.angularSpeed = angularSpeed;
        agent.speed = 1.5f;
        // High enough to reach the speed of 1.5 in the first frame (100 / 60 is about 1.67), so
        // that only the turning takes time.
        agent.acceleration = 100;
        ASSERT_TRUE(agent.SetDestination(At(agent) + Vector3{6, 0, 0}));
        const Quaternion travel = Quaternion::LookRotation(Vector3::right());
        // Frames for the quarter turn from +z to +x: 1.5 degrees a frame at 90 per second gives
        // 60, and 6 a frame at 360 gives 15. The loop runs two more to absorb rounding.
        const int framesToTurn = static_cast<int>(std::ceil(90 / (angularSpeed * kDt)));
        for (int i = 0; i < framesToTurn + 2; ++i) {
            const Quaternion before = agent.transform().rotation();
            world.Step(kDt);
            const Quaternion now = agent.transform().rotation();
            ASSERT_LE(Quaternion::Angle(before, now), angularSpeed * kDt + 0.01f)
                << angularSpeed << " deg/s, frame " << i;
            // Leaves out the last frames, where the turn may rightly be finished. With 60 frames
            // the last one checked follows step 58, when 87 degrees are done and 3 remain.
            if (i + 1 < framesToTurn - 1) {
                ASSERT_GT(Quaternion::Angle(now, travel), 0.5f) << "turned faster than allowed";
            }
        }
        EXPECT_LT(Quaternion::Angle(agent.transform().rotation(), travel), 0.1f) << angularSpeed;
        EXPECT_NEAR(agent.transform().up().y, 1, 1e-4f) << "stays upright";
    }
}

TEST_F(NavAgentTest, StoppedAgentHoldsStillUntilResumed) {
    ASSERT_TRUE(nav.Bake(WalledFloor()));
    NavAgent& agent = MakeAgent({0, 0, -3});
    agent.stoppingDistance = 0.5f;
    Feed(agent, {0, 0, 1.5f});
    const Vector3 goal{0, 0, 3};
    ASSERT_TRUE(agent.SetDestination(goal));
    // Half a second at 1.5 covers 0.75 units, enough to show that the agent was really moving
    // before it is stopped.
    world.Steps(30, kDt);
    ASSERT_GT(HorizontalDistance(At(agent), {0, 0, -3}), 0.5f);

    agent.SetIsStopped(true);
    const Vector3 held = At(agent);
    const Quaternion facing = agent.transform().rotation();
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
        // The enemies hand in a path every frame, stopped or not.
        ASSERT_TRUE(agent.SetDestination(goal));
    }
    EXPECT_LT(HorizontalDistance(At(agent), held), 1e-5f);
    EXPECT_LT(Quaternion::Angle(agent.transform().rotation(), facing), 1e-3f);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    EXPECT_EQ(agent.desiredVelocity(), Vector3::zero());
    EXPECT_TRUE(agent.isStopped());
    EXPECT_TRUE(agent.hasPath());

    agent.SetIsStopped(false);
    world.Step(kDt);
    // The first step after resuming must cover a full 1.5 / 60 = 0.025, with no need for a new
    // destination.
    EXPECT_NEAR(HorizontalDistance(At(agent), held), 1.5f * kDt, 1e-3f);
    world.Steps(600, kDt);
    EXPECT_NEAR(agent.remainingDistance(), 0.5f, 1e-3f);
}

TEST_F(NavAgentTest, HandingInAnOlderPathGoesOnFromWhereTheAgentIs) {
    NavGeometry g = WalledFloor();
    AddFloor(g, 8, 12, -2, 2);
    ASSERT_TRUE(nav.Bake(g));
    NavAgent& agent = MakeAgent({0, 0, -3});
    agent.stoppingDistance = 0;
    Feed(agent, {0, 0, 2});
    NavPath last;
    ASSERT_TRUE(agent.CalculatePath({0, 0, 3}, last));

    // As an enemy does whose goal has become unreachable: the last good path, every frame.
    for (int i = 0; i < 90; ++i) {
        // The path handed in was planned from the start, so setting it again must find the agent's
        // place along it. If it restarted at the first corner, the remaining distance would jump
        // back up each frame.
        const float carried = agent.remainingDistance();
        ASSERT_TRUE(agent.SetPath(last));
        // Before the first SetPath there is no path, so there is no carried distance to compare.
        if (i > 0) {
            ASSERT_NEAR(agent.remainingDistance(), carried, 0.02f) << "frame " << i;
        }
        const float before = agent.remainingDistance();
        world.Step(kDt);
        ASSERT_LT(agent.remainingDistance(), before) << "frame " << i;
    }
    for (int i = 0; i < 600 && agent.remainingDistance() > 1e-4f; ++i) {
        agent.SetPath(last);
        world.Step(kDt);
    }
    EXPECT_LT(HorizontalDistance(At(agent), {0, 0, 3}), 0.01f);

    // A partial path is walked to its end at the floor's edge; an Invalid one is refused.
    ASSERT_TRUE(agent.SetDestination({10, 0, 1}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    world.Steps(600, kDt);
    EXPECT_GT(At(agent).x, 4.5f);
    EXPECT_NEAR(agent.remainingDistance(), 0, 1e-3f);
    NavPath invalid;
    // A default NavPath is refused, and the refusal also drops the path the agent held.
    EXPECT_FALSE(agent.SetPath(invalid));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(agent.SetDestination({0, 0, 30}));
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavAgentTest, WarpAndPlacesOffTheMesh) {
    ASSERT_TRUE(nav.Bake(OpenFloor()));
    NavAgent& agent = MakeAgent({0, 0, 0});
    ASSERT_TRUE(agent.SetDestination({3, 0, 3}));
    ASSERT_TRUE(agent.Warp({2, 0.5f, -2}));
    EXPECT_LT(Vector3::Distance(At(agent), {2, 0, -2}), kHeightTolerance);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(agent.isOnNavMesh());

    // A warp to a place with no mesh nearby fails and must leave the agent where it was.
    EXPECT_FALSE(agent.Warp({30, 0, 0}));
    EXPECT_LT(Vector3::Distance(At(agent), {2, 0, -2}), kHeightTolerance);

    NavAgent& lost = MakeAgent({30, 0, 30});
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.SetDestination({0, 0, 0}));
    world.Step(kDt);
    // Compared exactly: an agent off the mesh must not be nudged or snapped by a step.
    EXPECT_EQ(At(lost), Vector3(30, 0, 30));

    // A new mesh drops the paths made on the old one.
    ASSERT_TRUE(agent.SetDestination({-3, 0, 3}));
    ASSERT_TRUE(nav.Bake(OpenFloor()));
    EXPECT_FALSE(agent.hasPath());
    nav.ClearMesh();
    EXPECT_FALSE(agent.SetDestination({-3, 0, 3}));
    EXPECT_FALSE(agent.Warp({0, 0, 0}));
    EXPECT_FALSE(agent.isOnNavMesh());
    // Stepping with agents present and no mesh must simply run through.
    world.Step(kDt);
}

TEST_F(NavAgentTest, OnlyEnabledAgentsMoveAndDestroyedOnesLeave) {
    ASSERT_TRUE(nav.Bake(OpenFloor()));
    NavAgent& agent = MakeAgent({-4, 0, 0});
    NavAgent& other = MakeAgent({-4, 0, 2});
    EXPECT_EQ(nav.agentCount(), 2u);
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    ASSERT_TRUE(other.SetDestination({4, 0, 2}));

    // Two ways out of the module's count: disabling the component and deactivating its whole
    // object. Both must also keep the position exactly unchanged, and undoing them must let the
    // walk go on without a new destination.
    agent.SetEnabled(false);
    other.gameObject().SetActive(false);
    EXPECT_EQ(nav.agentCount(), 0u);
    world.Steps(10, kDt);
    EXPECT_EQ(At(agent).x, -4);
    EXPECT_EQ(At(other).x, -4);

    agent.SetEnabled(true);
    other.gameObject().SetActive(true);
    world.Steps(10, kDt);
    EXPECT_GT(At(agent).x, -4);
    EXPECT_GT(At(other).x, -4);

    // One agent is destroyed as a component and the other with its object. The count is read after
    // a step, and the further steps run with no agents left.
    world.Destroy(agent);
    world.Destroy(other.gameObject());
    world.Step(kDt);
    EXPECT_EQ(nav.agentCount(), 0u);
    world.Steps(3, kDt);
}

TEST_F(NavAgentTest, SceneFilesAndTheValidatorKnowTheAgent) {
    const std::filesystem::path assets = TempDir() / "assets";
    std::filesystem::create_directories(assets / "scenes");
    // The stream is a temporary, closed at the end of the statement, so the file is fully written
    // before the validator reads it.
    std::ofstream(assets / "scenes" / "Agents.json") << R"({ "scene": "Agents", "objects": [
        { "name": "Zombie", "components": [ { "type": "NavAgent", "speed": 1.25,
          "angularSpeed": 200, "acceleration": 4, "stoppingDistance": 2, "autoBraking": false,
          "radius": 0.4, "height": 1.7, "isStopped": true } ] } ] })";
    std::ofstream(assets / "scenes" / "Broken.json") << R"({ "scene": "Broken", "objects": [
        { "name": "Zombie", "components": [ { "type": "NavAgent", "speed": "fast" } ] } ] })";

    const std::vector<std::string> errors = Validator::CheckAll(assets.string());
    // Exactly one error shows both that the good scene passes and that the wrong type is caught;
    // the message must name the file and the field.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("speed"), std::string::npos) << errors[0];

    // LoadSceneNow returns its error text, so an empty string means the scene loaded.
    ASSERT_EQ(world.LoadSceneNow((assets / "scenes" / "Agents.json").string()), "");
    GameObject* zombie = world.Find("Zombie");
    ASSERT_NE(zombie, nullptr);
    const NavAgent* agent = zombie->GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 1.25f);
    EXPECT_EQ(agent->angularSpeed, 200);
    EXPECT_EQ(agent->acceleration, 4);
    EXPECT_EQ(agent->stoppingDistance, 2);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_EQ(agent->radius, 0.4f);
    EXPECT_EQ(agent->height, 1.7f);
    EXPECT_TRUE(agent->isStopped());
}

}  // namespace
}  // namespace hw
