#include <gtest/gtest.h>

#include <vector>

#include "NavFixtures.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

namespace hw {
namespace {

using test::AddFloor;

// The same triangles without the box records: what the bake makes of a box's faces alone.
NavGeometry FacesOnly(const NavGeometry& boxes) {
    NavGeometry faces;
    faces.AddTriangles(boxes.vertices(), boxes.indices());
    return faces;
}

// Upright boxes are filled as solids instead of having their faces rasterised; on their tops
// and round them the mesh must come out exactly as from the faces, whether their edges lie on
// cell boundaries or between them and whichever way they are turned.
TEST(NavSolidBox, UprightBoxesBakeAsTheirFacesDo) {
    struct Box {
        Vector3 centre, half;
        float yaw;
    };
    const Box boxes[] = {
        {{1, 0.4f, 1}, {0.5f, 0.4f, 0.5f}, 0},               // edges on cell boundaries
        {{-2.03f, 0.25f, 2.07f}, {1.23f, 0.25f, 0.77f}, 0},  // edges between them
        {{2.5f, 0.15f, -2.5f}, {1.2f, 0.15f, 0.6f}, 17},     // a low step, turned
        {{-2.5f, 0.6f, -2.0f}, {0.3f, 0.6f, 0.9f}, 45},
        {{0.2f, 1.3f, -0.4f}, {1.6f, 0.1f, 0.2f}, -33},  // a beam above the floor
        {{3.2f, 0.31f, 3.1f}, {0.8f, 0.31f, 0.8f}, 90},
    };
    NavGeometry solid;
    AddFloor(solid, -5, 5, -5, 5);
    for (const Box& b : boxes) solid.AddBox(b.centre, b.half, Quaternion::Euler(0, b.yaw, 0));
    const NavGeometry faces = FacesOnly(solid);
    ASSERT_EQ(solid.boxes().size(), std::size(boxes) + 1);
    ASSERT_TRUE(faces.boxes().empty());

    NavMesh fromSolids, fromFaces;
    ASSERT_TRUE(fromSolids.Bake(solid));
    ASSERT_TRUE(fromFaces.Bake(faces));
    EXPECT_EQ(fromSolids.stats().polyCount, fromFaces.stats().polyCount);
    EXPECT_EQ(fromSolids.stats().vertexCount, fromFaces.stats().vertexCount);
    // Every point of a 0.25 m grid, on the floor and on the boxes' tops, lands alike.
    for (float x = -4.875f; x < 5; x += 0.25f) {
        for (float z = -4.875f; z < 5; z += 0.25f) {
            for (float y : {0.0f, 0.3f, 0.8f, 1.2f}) {
                NavHit a, b;
                const bool onA = fromSolids.SamplePosition({x, y, z}, 0.2f, a);
                ASSERT_EQ(onA, fromFaces.SamplePosition({x, y, z}, 0.2f, b))
                    << x << ", " << y << ", " << z;
                if (onA) {
                    EXPECT_EQ(Vector3::Distance(a.position, b.position), 0) << x << ", " << z;
                }
            }
        }
    }
    const NavPath a = fromSolids.CalculatePath({-4, 0, -4}, {4, 0, 4});
    const NavPath b = fromFaces.CalculatePath({-4, 0, -4}, {4, 0, 4});
    ASSERT_EQ(a.corners.size(), b.corners.size());
    for (size_t i = 0; i < a.corners.size(); ++i)
        EXPECT_EQ(Vector3::Distance(a.corners[i], b.corners[i]), 0) << "corner " << i;
}

// A box is solid all through: a slab or a block taller than the agent has no floor inside
// it, where its faces alone leave the underside (or the floor beneath) with room overhead.
TEST(NavSolidBox, NothingIsWalkableInsideABox) {
    struct Case {
        const char* name;
        Vector3 centre, half;
        Vector3 inside;  // a point on the surface that the faces alone would give
    };
    const Case cases[] = {
        {"a 2.5 m thick floor's underside", {0, -1.25f, 0}, {5, 1.25f, 5}, {0, -2.5f, 0}},
        {"the floor inside a 2.4 m high block", {2, 1.2f, 2}, {1.5f, 1.2f, 1.5f}, {2, 0, 2}},
    };
    for (const Case& c : cases) {
        NavGeometry g;
        AddFloor(g, -5, 5, -5, 5);
        g.AddBox(c.centre, c.half);
        NavMesh solid, faces;
        ASSERT_TRUE(solid.Bake(g)) << c.name;
        ASSERT_TRUE(faces.Bake(FacesOnly(g))) << c.name;
        NavHit hit;
        ASSERT_TRUE(faces.SamplePosition(c.inside, 0.1f, hit)) << c.name << ": the fixture";
        EXPECT_FALSE(solid.SamplePosition(c.inside, 0.1f, hit)) << c.name;
        // What is outside stays walkable.
        EXPECT_TRUE(solid.SamplePosition({-4, 0, -4}, 0.1f, hit)) << c.name;
    }
}

}  // namespace
}  // namespace hw
