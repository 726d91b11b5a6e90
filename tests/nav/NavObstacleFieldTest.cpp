#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "NavFixtures.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/internal/NavMeshInternals.h"

namespace hw {
namespace {

using test::AddFloor;
using test::HorizontalDistance;
using test::kHeightTolerance;

// 60 x 60 m of floor with a 0.6 m box every 2 m: at coarse cells a region winds round dozens
// of boxes, and its outline (holes joined in) runs to hundreds of vertices.
struct ObstacleField {
    static constexpr float kHalf = 30, kSpacing = 2, kBoxHalf = 0.3f;
    NavGeometry geometry;
    std::vector<Vector3> boxes;

    ObstacleField() {
        AddFloor(geometry, -kHalf, kHalf, -kHalf, kHalf);
        for (float x = -kHalf + 1; x < kHalf; x += kSpacing)
            for (float z = -kHalf + 1; z < kHalf; z += kSpacing) {
                geometry.AddBox({x, 0.5f, z}, {kBoxHalf, 0.5f, kBoxHalf});
                boxes.push_back({x, 0, z});
            }
    }

    // How far `p` stands from the nearest box's side.
    float Clearance(Vector3 p) const {
        float best = 1e9f;
        for (const Vector3& b : boxes) {
            const float dx = std::max(std::fabs(p.x - b.x) - kBoxHalf, 0.0f);
            const float dz = std::max(std::fabs(p.z - b.z) - kBoxHalf, 0.0f);
            best = std::min(best, std::hypot(dx, dz));
        }
        return best;
    }
};

// The coarse cells a wide open level may use: the mesh must still carry paths across its
// tiles, keep the agent's radius from every box and walk the lanes straight, with either
// region partition.
TEST(NavObstacleField, CoarseCellsGiveAMeshThatKeepsClearOfEveryBox) {
    const ObstacleField field;
    const std::pair<float, NavPartition> bakes[] = {{0.2f, NavPartition::Watershed},
                                                    {0.3f, NavPartition::Watershed},
                                                    {0.2f, NavPartition::Monotone},
                                                    {0.3f, NavPartition::Monotone}};
    for (const auto& [cell, partition] : bakes) {
        NavBakeSettings s;
        s.cellSize = cell;
        s.partition = partition;
        NavMesh nav;
        ASSERT_TRUE(nav.Bake(field.geometry, s)) << cell;
        EXPECT_GT(nav.stats().tileCount, 1) << cell;

        const Vector3 from{-29, 0, -28}, to{29, 0, 28};
        const NavPath path = nav.CalculatePath(from, to);
        ASSERT_EQ(path.status, NavPathStatus::Complete) << cell;
        EXPECT_LT(HorizontalDistance(path.corners.back(), to), 0.05f) << cell;
        float length = 0;
        for (size_t i = 1; i < path.corners.size(); ++i) {
            const Vector3 a = path.corners[i - 1], b = path.corners[i];
            length += HorizontalDistance(a, b);
            for (float t = 0; t <= 1; t += 0.05f)
                ASSERT_GT(field.Clearance(a + (b - a) * t), s.agentRadius - cell - 0.01f)
                    << cell << ": leg " << i << " runs into a box";
        }
        // Diagonally through the lanes: the way round the boxes adds little.
        EXPECT_LT(length, 1.1f * HorizontalDistance(from, to)) << cell;

        // A lane between two rows of boxes is open end to end, at the floor's height.
        NavHit hit;
        EXPECT_FALSE(nav.Raycast({-29, 0, 0}, {29, 0, 0}, hit)) << cell;
        EXPECT_NEAR(hit.position.y, 0, kHeightTolerance + cell / 4) << cell;
        // Points in the lanes lie on the mesh; points within a box do not.
        for (float x = -27; x < 28; x += 4) {
            EXPECT_TRUE(nav.SamplePosition({x, 0, x + 1}, 0.1f, hit)) << cell << " at " << x;
            EXPECT_FALSE(nav.SamplePosition({x, 0, x}, 0.1f, hit)) << cell << " at " << x;
        }
    }
}

// Every polygon the bake hands to Detour is convex, with its corners all turning the same
// way, and none is flat: the triangles merged into it cover ground and meet edge to edge.
TEST(NavObstacleField, EveryPolygonIsConvex) {
    const ObstacleField field;
    for (NavPartition partition : {NavPartition::Watershed, NavPartition::Monotone}) {
        NavBakeSettings s;
        s.cellSize = 0.3f;
        s.partition = partition;
        NavMesh nav;
        ASSERT_TRUE(nav.Bake(field.geometry, s));
        const std::vector<std::vector<Vector3>> polygons = NavMeshInternals::Polygons(nav);
        ASSERT_EQ(int(polygons.size()), nav.stats().polyCount);
        for (size_t i = 0; i < polygons.size(); ++i) {
            const std::vector<Vector3>& p = polygons[i];
            ASSERT_GE(p.size(), 3u);
            ASSERT_LE(p.size(), 6u);
            float area = 0;
            for (size_t k = 0; k < p.size(); ++k) {
                const Vector3 a = p[k], b = p[(k + 1) % p.size()], c = p[(k + 2) % p.size()];
                const float turn = (b.x - a.x) * (c.z - b.z) - (b.z - a.z) * (c.x - b.x);
                EXPECT_LE(turn, 1e-4f) << "polygon " << i << " bends the other way at corner " << k;
                area += a.x * b.z - b.x * a.z;
            }
            EXPECT_LT(area, -1e-4f) << "polygon " << i << " is flat or turned over";
        }
    }
}

}  // namespace
}  // namespace hw
