/*
 * Checks the built-in meshes as geometry, and the world box of a renderer that shows one. A table
 * gives the expected box and volume for each kind, and one parameterised test measures the real
 * mesh against it triangle by triangle. Two plain tests cover what the volume can't show: which
 * way the flat shapes face, and how position, turn and scale combine in the bounds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "platform/core/FieldCodec.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace hw {
namespace {

struct MeshCase {
    MeshKind kind;
    Vector3 min, max;
    float volume;  // enclosed volume for closed shapes, 0 for flat ones
};

// The round volumes follow from radius 0.5. The sphere is PI / 6, about 0.524. The cylinder is PI
// * 0.25 times its height of 2, about 1.571. The capsule is a cylinder of height 1 plus two half
// spheres, 0.785 + 0.524 = 1.309.
const MeshCase kMeshes[] = {
    {MeshKind::Cube, {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, 1.0f},
    {MeshKind::Plane, {-.5f, 0, -.5f}, {.5f, 0, .5f}, 0},
    {MeshKind::Quad, {-.5f, -.5f, 0}, {.5f, .5f, 0}, 0},
    {MeshKind::Sphere, {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, Mathf::PI / 6},
    {MeshKind::Cylinder, {-.5f, -1, -.5f}, {.5f, 1, .5f}, Mathf::PI * 0.25f * 2},
    {MeshKind::Capsule, {-.5f, -1, -.5f}, {.5f, 1, .5f}, Mathf::PI * 0.25f + Mathf::PI / 6},
};

class PrimitiveMesh : public testing::TestWithParam<MeshCase> {};

TEST_P(PrimitiveMesh, FacesPointOutwardAndTheSurfaceIsClosedWhereItShouldBe) {
    const MeshCase& c = GetParam();
    const Mesh& m = Mesh::Primitive(c.kind);
    // These must hold before the loops run: they read indices in threes and use one vertex index
    // for the normals as well.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    double volume = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                d = m.vertices[m.indices[i + 2]];
        // Its length is twice the triangle's area. At zero it has no direction, and the facing
        // check below would mean nothing.
        Vector3 n = Vector3::Cross(b - a, d - a);
        ASSERT_GT(n.magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
        // The three corner normals are summed because on a round shape they differ from each other
        // and from the flat face.
        Vector3 shading =
            m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        ASSERT_GT(Vector3::Dot(n, shading), 0) << "triangle " << i / 3 << " faces inward";
        // Signed volume of the tetrahedron from the origin to this triangle. Over a closed surface
        // the parts outside the solid cancel. The flat shapes lie in a plane through the origin,
        // so each of their terms is 0.
        volume += Vector3::Dot(a, Vector3::Cross(b, d)) / 6.0;
    }
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        EXPECT_NEAR(m.normals[i].magnitude(), 1.0f, 1e-5);
        EXPECT_TRUE(m.uv[i].x >= 0 && m.uv[i].x <= 1 && m.uv[i].y >= 0 && m.uv[i].y <= 1);
    }
    EXPECT_TRUE(m.boundsMin == c.min);
    EXPECT_TRUE(m.boundsMax == c.max);
    // A closed surface wound outward encloses a positive volume; a hole or a flipped patch
    // changes it. Tessellation loses a little of the round shapes.
    EXPECT_NEAR(volume, c.volume, c.volume * 0.03 + 1e-6);
}

// gtest needs these suffixes to be unique and made of letters, digits and underscores, so the
// codec's text for each kind has to fit that.
INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveMesh, testing::ValuesIn(kMeshes),
                         [](const testing::TestParamInfo<MeshCase>& p) {
                             return std::string(FieldCodec<MeshKind>::Write(p.param.kind));
                         });

// A flat shape has volume 0 whichever way it is wound, so its facing is pinned here.
TEST(PrimitiveMesh, QuadFacesMinusZAndPlaneFacesUp) {
    for (Vector3 n : Mesh::Primitive(MeshKind::Quad).normals) EXPECT_TRUE(n == Vector3::back());
    for (Vector3 n : Mesh::Primitive(MeshKind::Plane).normals) EXPECT_TRUE(n == Vector3::up());
}

TEST(MeshRendererBounds, FollowThePlacedAndTurnedMesh) {
    World world(test::Options());
    GameObject& go = world.CreateGameObject("Box");
    auto& r = go.AddComponent<MeshRenderer>();
    go.transform().SetPosition({10, 0, 0});
    go.transform().SetEulerAngles({0, 45, 0});
    go.transform().SetLocalScale({2, 1, 1});
    Vector3 lo, hi;
    r.GetBounds(lo, hi);
    // About 1.061, so x runs from 8.939 to 11.061. The scale has to apply before the turn:
    // stretching the turned cube along world x would reach 1.414 instead.
    const float reach = 1.5f * std::sqrt(0.5f);  // half of 2 plus half of 1, turned 45 degrees
    EXPECT_NEAR(hi.x, 10 + reach, 1e-4);
    EXPECT_NEAR(lo.x, 10 - reach, 1e-4);
    EXPECT_NEAR(hi.z, reach, 1e-4);
    // A turn about y leaves the height alone, so this stays half of 1.
    EXPECT_NEAR(hi.y, 0.5f, 1e-4);
}

}  // namespace
}  // namespace hw
