#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "NavFixtures.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/internal/NavMeshInternals.h"

namespace hw {
namespace {

using test::AddFloor;
using test::HorizontalDistance;
using test::kHeightTolerance;
using test::kWallEndX;
using test::OpenFloor;
using test::WalledFloor;

TEST(NavMesh, PathGoesRoundTheWallEnd) {
    const NavGeometry g = WalledFloor();
    NavMesh nav;
    ASSERT_TRUE(nav.Bake(g));
    EXPECT_GT(nav.stats().polyCount, 0);
    EXPECT_EQ(nav.stats().triangleCount, g.triangleCount());
    EXPECT_GT(nav.stats().bakeMilliseconds, 0);

    const Vector3 from{0, 0, -3}, to{0, 0, 3};
    const NavPath path = nav.CalculatePath(from, to);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(HorizontalDistance(path.corners.front(), from), 0.05f);
    EXPECT_LT(HorizontalDistance(path.corners.back(), to), 0.05f);
    // Every leg that crosses the wall's line does so past its end, with the agent's radius.
    int crossings = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.z < 0) == (b.z < 0)) continue;
        const float x = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
        EXPECT_GT(x, kWallEndX + 0.25f) << "leg " << i << " crosses the wall";
        ++crossings;
    }
    EXPECT_EQ(crossings, 1);
    for (const Vector3& c : path.corners) EXPECT_NEAR(c.y, 0, kHeightTolerance);
}

// Height detail switched off: Detour's own fan of each polygon carries the paths and heights.
TEST(NavMesh, BakesWithoutHeightDetail) {
    NavBakeSettings s;
    s.detailSampleDistance = 0;
    NavMesh nav;
    ASSERT_TRUE(nav.Bake(WalledFloor(), s));
    const NavPath path = nav.CalculatePath({0, 0, -3}, {0, 0, 3});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_GE(path.corners.size(), 3u);
    for (const Vector3& c : path.corners) EXPECT_NEAR(c.y, 0, kHeightTolerance);
    NavHit hit;
    ASSERT_TRUE(nav.SamplePosition({1, 0.3f, 2}, 1, hit));
    EXPECT_NEAR(hit.position.y, 0, kHeightTolerance);
}

TEST(NavMesh, UnreachableOrOffMeshEnds) {
    NavGeometry g = OpenFloor();
    AddFloor(g, 8, 12, -2, 2);  // island, 3 m beyond the floor's +x edge
    NavMesh nav;
    ASSERT_TRUE(nav.Bake(g));

    // A goal on the island lies on the mesh but in a part not linked to the start: Detour
    // finds the way to the polygon nearest the goal, so the path is Partial and ends at the
    // floor's edge facing the island.
    const NavPath island = nav.CalculatePath({-3, 0, 1}, {10, 0, 1});
    EXPECT_EQ(island.status, NavPathStatus::Partial);
    ASSERT_FALSE(island.corners.empty());
    EXPECT_GT(island.corners.back().x, 4.5f);
    EXPECT_LE(island.corners.back().x, 5.0f);
    EXPECT_NEAR(island.corners.back().z, 1, 0.1f);

    // Points with no mesh near them at all cannot be placed: Invalid, no corners.
    struct Case {
        const char* name;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"start off the mesh", {0, 0, 30}, {0, 0, 0}},
        {"start far below the floor", {0, -5, 0}, {1, 0, 1}},
        {"goal off the mesh", {0, 0, 0}, {30, 0, 0}},
    };
    for (const Case& c : cases) {
        NavPath path;
        path.corners.push_back({});  // stale content must not survive
        EXPECT_FALSE(nav.CalculatePath(c.from, c.to, path)) << c.name;
        EXPECT_EQ(path.status, NavPathStatus::Invalid) << c.name;
        EXPECT_TRUE(path.corners.empty()) << c.name;
    }
}

struct StepCase {
    float stepHeight;
    float maxClimb;
    bool climbable;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "step " << c.stepHeight << " m, climb " << c.maxClimb << " m";
}

std::string StepName(const testing::TestParamInfo<StepCase>& info) {
    auto cm = [](float m) { return std::to_string(static_cast<int>(std::lround(m * 100))); };
    return "Step" + cm(info.param.stepHeight) + "cmClimb" + cm(info.param.maxClimb) + "cm";
}

class NavStep : public testing::TestWithParam<StepCase> {};

TEST_P(NavStep, ClimbsOnlyStepsWithinMaxClimb) {
    const StepCase c = GetParam();
    NavGeometry g = OpenFloor();
    AddFloor(g, 0, 5, -5, 5, c.stepHeight);
    NavBakeSettings s;
    s.maxClimb = c.maxClimb;
    NavMesh nav;
    ASSERT_TRUE(nav.Bake(g, s));

    NavHit onStep;
    ASSERT_TRUE(nav.SamplePosition({3, c.stepHeight + 0.2f, 0}, 0.5f, onStep));
    EXPECT_NEAR(onStep.position.y, c.stepHeight, kHeightTolerance);

    const NavPath path = nav.CalculatePath({-3, 0, 0}, {3, c.stepHeight, 0});
    EXPECT_EQ(path.status, c.climbable ? NavPathStatus::Complete : NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    if (!c.climbable) {
        EXPECT_LT(path.corners.back().x, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, NavStep,
                         testing::Values(StepCase{0.25f, 0.35f, true}, StepCase{0.5f, 0.35f, false},
                                         StepCase{0.5f, 0.55f, true}),
                         StepName);

TEST(NavMesh, FloorsAreWalkableWhicheverWayTheyAreWound) {
    struct Case {
        float tilt;  // degrees about z
        bool flip;
        bool walkable;
    };
    const Case cases[] = {{0, false, true}, {0, true, true},    {30, false, true},
                          {30, true, true}, {60, false, false}, {60, true, false}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.tilt) + (c.flip ? " flipped" : "");
        const Quaternion q = Quaternion::AngleAxis(c.tilt, Vector3::forward());
        const Vector3 corners[4] = {q * Vector3{-3, 0, -3}, q * Vector3{3, 0, -3},
                                    q * Vector3{3, 0, 3}, q * Vector3{-3, 0, 3}};
        const std::vector<int> up = {0, 3, 2, 0, 2, 1}, down = {0, 1, 2, 0, 2, 3};
        NavGeometry g;
        ASSERT_TRUE(g.AddTriangles(corners, c.flip ? down : up));
        NavMesh nav;
        EXPECT_EQ(nav.Bake(g), c.walkable) << name;
        NavHit hit;
        EXPECT_EQ(nav.SamplePosition({0, 0.1f, 0}, 0.3f, hit), c.walkable) << name;
        if (!c.walkable) continue;
        const Vector3 a = q * Vector3{-2, 0, 0}, b = q * Vector3{2, 0, 1};
        EXPECT_EQ(nav.CalculatePath(a, b).status, NavPathStatus::Complete) << name;
    }
}

TEST(NavMesh, SamplePositionFindsTheNearestSurfacePoint) {
    NavMesh nav;
    ASSERT_TRUE(nav.Bake(WalledFloor()));
    NavHit hit;
    ASSERT_TRUE(nav.SamplePosition({1, 0.5f, -3}, 1, hit));
    EXPECT_LT(Vector3::Distance(hit.position, {1, 0, -3}), kHeightTolerance);
    EXPECT_NEAR(hit.distance, 0.5f, kHeightTolerance);
    EXPECT_FALSE(nav.SamplePosition({1, 0.5f, -3}, 0.3f, hit));
    EXPECT_FALSE(hit.hit);

    // Inside the wall: the nearest walkable point is an agent radius off its face.
    ASSERT_TRUE(nav.SamplePosition({0, 0, -0.05f}, 1, hit));
    EXPECT_NEAR(hit.position.z, -0.1f - 0.3f, 0.11f);
    EXPECT_NEAR(hit.position.x, 0, 0.05f);
}

TEST(NavMesh, RaycastStopsAtBoundaries) {
    NavMesh nav;
    ASSERT_TRUE(nav.Bake(WalledFloor()));
    NavHit hit;
    EXPECT_TRUE(nav.Raycast({0, 0, -3}, {0, 0, 3}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, -0.4f, 0.11f);
    EXPECT_NEAR(hit.position.x, 0, 0.01f);
    EXPECT_NEAR(hit.position.y, 0, kHeightTolerance);
    EXPECT_NEAR(hit.distance, 2.6f, 0.11f);
    EXPECT_NEAR(hit.normal.z, -1, 0.01f);

    EXPECT_FALSE(nav.Raycast({0, 0, -3}, {2, 0, -1}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_LT(Vector3::Distance(hit.position, {2, 0, -1}), kHeightTolerance);

    EXPECT_TRUE(nav.Raycast({0, 0, 30}, {0, 0, 0}, hit)) << "a start off the mesh is blocked";
}

TEST(NavMesh, MoveAlongSurfaceStaysOnTheSurface) {
    NavGeometry g = WalledFloor();
    // A 15 degree ramp sunk into the floor on the +z side; its high end is a 1.2 m drop.
    const Vector3 centre{-1, 0, 3}, half{3, 0.5f, 1.5f};
    const Quaternion tilt = Quaternion::AngleAxis(15, Vector3::forward());
    g.AddBox(centre, half, tilt);
    NavMesh nav;
    ASSERT_TRUE(nav.Bake(g));

    const Vector3 n = tilt * Vector3::up();
    const Vector3 top = centre + tilt * Vector3{0, half.y, 0};
    auto rampHeight = [&](float x, float z) {
        return top.y - (n.x * (x - top.x) + n.z * (z - top.z)) / n.y;
    };
    const float upX = rampHeight(centre.x + 1, 3) > rampHeight(centre.x, 3) ? 1.0f : -1.0f;

    // Up the ramp, with a target well above it: the result sits on the ramp.
    const Vector3 onRamp{centre.x, rampHeight(centre.x, 3), 3};
    const auto up = nav.MoveAlongSurface(onRamp, {centre.x + upX * 1.5f, 3, 3});
    ASSERT_TRUE(up.has_value());
    EXPECT_NEAR(up->x, centre.x + upX * 1.5f, 0.01f);
    EXPECT_NEAR(up->y, rampHeight(up->x, up->z), 0.08f);
    EXPECT_GT(up->y, 0.7f);

    // Past the ramp's high end: stops at its edge instead of dropping to the floor.
    const auto edge = nav.MoveAlongSurface(*up, {centre.x + upX * 6, 0, 3});
    ASSERT_TRUE(edge.has_value());
    EXPECT_GT(edge->y, 0.9f);
    EXPECT_NEAR(edge->y, rampHeight(edge->x, edge->z), 0.08f);

    // On the floor into the wall: stops an agent radius before it.
    const auto wall = nav.MoveAlongSurface({0, 0, -1}, {0, 0, 1});
    ASSERT_TRUE(wall.has_value());
    EXPECT_NEAR(wall->z, -0.4f, 0.11f);
    EXPECT_NEAR(wall->y, 0, kHeightTolerance);

    // A target below the floor still moves over it.
    const auto flat = nav.MoveAlongSurface({0, 0, -3}, {1, -2, -3});
    ASSERT_TRUE(flat.has_value());
    EXPECT_LT(Vector3::Distance(*flat, {1, 0, -3}), kHeightTolerance);

    EXPECT_FALSE(nav.MoveAlongSurface({0, 0, 30}, {0, 0, 0}).has_value());
}

TEST(NavMesh, RejectsBadInputAndKeepsNoStaleMesh) {
    NavGeometry g;
    const Vector3 tri[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    EXPECT_FALSE(g.AddTriangles(tri, std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(g.AddTriangles(tri, std::vector<int>{0, -1, 2}));
    EXPECT_FALSE(g.AddTriangles(tri, std::vector<int>{0, 1}));
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.vertices().empty());

    NavMesh nav;
    EXPECT_FALSE(nav.Bake(g)) << "empty geometry";
    ASSERT_TRUE(nav.Bake(OpenFloor()));
    ASSERT_TRUE(nav.baked());

    NavBakeSettings bad;
    bad.cellSize = 0;
    EXPECT_FALSE(nav.Bake(OpenFloor(), bad));
    EXPECT_FALSE(nav.baked()) << "a failed bake must not leave the previous level's mesh";
    EXPECT_EQ(NavMeshInternals::DetourMesh(nav), nullptr);
    EXPECT_EQ(nav.CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
    NavHit hit;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1, hit));
    EXPECT_FALSE(nav.MoveAlongSurface({0, 0, 0}, {1, 0, 0}).has_value());

    // Positions from a broken frame (NaN) find no mesh instead of reaching Detour.
    ASSERT_TRUE(nav.Bake(OpenFloor()));
    const Vector3 nan{NAN, 0, 0};
    EXPECT_EQ(nav.CalculatePath(nan, {1, 0, 1}).status, NavPathStatus::Invalid);
    EXPECT_EQ(nav.CalculatePath({1, 0, 1}, nan).status, NavPathStatus::Invalid);
    EXPECT_FALSE(nav.SamplePosition(nan, 1, hit));
    EXPECT_FALSE(nav.MoveAlongSurface(nan, {1, 0, 0}).has_value());
    const auto stays = nav.MoveAlongSurface({1, 0, 1}, nan);
    ASSERT_TRUE(stays.has_value());
    EXPECT_LT(HorizontalDistance(*stays, {1, 0, 1}), 0.01f);
    EXPECT_TRUE(nav.Raycast({1, 0, 1}, nan, hit));

    for (float slope : {-1.0f, 90.0f, NAN}) {
        NavBakeSettings s;
        s.maxSlope = slope;
        EXPECT_FALSE(nav.Bake(OpenFloor(), s)) << slope;
    }
}

// Sizes that once overflowed Recast's int grid sizes or asked for gigabytes are refused
// before anything is allocated.
TEST(NavMesh, RefusesGridsItCannotHold) {
    struct Case {
        const char* name;
        Vector3 boxCentre, boxHalf;
        float cellSize;
        const char* reason;
    };
    const Case cases[] = {
        {"huge box", {0, 0, 0}, {1e10f, 1, 1e10f}, 0.1f, "beyond"},
        {"far box", {0, 0, 1e6f}, {1, 1, 1}, 0.1f, "beyond"},
        {"tiny cell", {0, 0, 0}, {20, 0.1f, 20}, 0.0005f, "use a larger cellSize"},
        {"wide level", {0, 0, 0}, {2000, 0.1f, 2000}, 0.1f, "use a larger cellSize"},
        {"cell over the level", {0, 0, 0}, {5, 0.1f, 5}, 1e30f, "cellSize"},
    };
    for (const Case& c : cases) {
        World world(test::Options());
        NavGeometry g;
        g.AddBox(c.boxCentre, c.boxHalf);
        NavBakeSettings s;
        s.cellSize = c.cellSize;
        NavMesh nav;
        EXPECT_FALSE(nav.Bake(g, s)) << c.name;
        EXPECT_FALSE(nav.baked()) << c.name;
        EXPECT_TRUE(world.log().ContainsDiag(c.reason)) << c.name;
    }
}

// A wide level spreads over many tiles baked on several threads: it must bake, paths must
// cross the tile seams, and two bakes must give the same mesh.
TEST(NavMesh, WideLevelBakesInTilesTheSameEveryTime) {
    NavGeometry g;
    AddFloor(g, -100, 100, -100, 100);
    // 100 x 100 boxes of 0.5 m on a 2 m grid, leaving 1.5 m lanes between them.
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            g.AddBox({-99 + 2.0f * i, 0.5f, -99 + 2.0f * j}, {0.25f, 0.5f, 0.25f});
    NavMesh first, second;
    ASSERT_TRUE(first.Bake(g));
    ASSERT_TRUE(second.Bake(g));
    EXPECT_GT(first.stats().tileCount, 100);
    EXPECT_EQ(first.stats().polyCount, second.stats().polyCount);
    EXPECT_EQ(first.stats().vertexCount, second.stats().vertexCount);

    const Vector3 from{-98, 0, -98}, to{98, 0, 98};
    const NavPath a = first.CalculatePath(from, to), b = second.CalculatePath(from, to);
    ASSERT_EQ(a.status, NavPathStatus::Complete);
    ASSERT_EQ(a.corners.size(), b.corners.size());
    for (size_t i = 0; i < a.corners.size(); ++i)
        EXPECT_EQ(Vector3::Distance(a.corners[i], b.corners[i]), 0) << "corner " << i;
    EXPECT_LT(HorizontalDistance(a.corners.back(), to), 0.05f);
}

}  // namespace
}  // namespace hw
