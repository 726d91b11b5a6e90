#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/nav/NavContourTriangulator.h"
#include "platform/nav/NavTriangleMesh.h"

namespace hw {
namespace {

constexpr unsigned short kMixedRegions = 0;

struct Tri {
    std::array<int, 3> v;
    unsigned short reg;
};

struct RemovalCase {
    std::string name;
    std::vector<std::array<int, 2>> verts;  // (x, z)
    std::vector<Tri> tris;
    int vertex;             // the one to take out
    bool removed;           // whether it may go
    unsigned short region;  // of the triangles that replace its own
};

// A tile edge along x = 0: two regions meet it at (0, 5), vertex 1 below.
const std::vector<std::array<int, 2>> kTwoSquares = {{0, 0}, {0, 5},  {4, 5},
                                                     {4, 0}, {0, 10}, {4, 10}};
const std::vector<Tri> kTwoRegions = {
    {{0, 1, 2}, 1}, {{0, 2, 3}, 1}, {{1, 4, 5}, 2}, {{1, 5, 2}, 2}};

std::vector<RemovalCase> RemovalCases() {
    std::vector<Tri> oneRegion = kTwoRegions;
    for (Tri& t : oneRegion) t.reg = 1;
    return {
        {"between two regions", kTwoSquares, kTwoRegions, 1, true, kMixedRegions},
        {"inside one region", kTwoSquares, oneRegion, 1, true, 1},
        // Only one triangle has it: nothing would be left to close the gap.
        {"tip of one triangle", kTwoSquares, {{{0, 1, 2}, 1}}, 1, false, 0},
        // Two triangles that meet at it and nowhere else.
        {"two fans",
         {{0, 0}, {0, 5}, {4, 4}, {0, 10}, {4, 6}},
         {{{0, 1, 2}, 1}, {{1, 3, 4}, 2}},
         1,
         false,
         0},
        // Its neighbours lie in a line: the outline round it has no area to cut.
        {"flat outline",
         {{0, 0}, {0, 5}, {0, 10}, {4, 5}},
         {{{0, 1, 3}, 1}, {{1, 2, 3}, 1}},
         3,
         false,
         0},
    };
}

long FloorArea2(const std::vector<std::array<int, 2>>& v, const int* t) {
    const auto &a = v[size_t(t[0])], &b = v[size_t(t[1])], &c = v[size_t(t[2])];
    return long(b[0] - a[0]) * (c[1] - a[1]) - long(c[0] - a[0]) * (b[1] - a[1]);
}

// A corner that only splits a tile edge goes, its triangles replaced by ones covering the
// same ground, wound the same way; a corner that holds the mesh together stays.
TEST(NavTriangleMesh, TakesOutACornerOnlyWhenItsTrianglesCanBeCutAgain) {
    NavContourTriangulator triangulator;
    for (const RemovalCase& c : RemovalCases()) {
        std::vector<unsigned short> verts;
        for (auto [x, z] : c.verts)
            verts.insert(verts.end(),
                         {static_cast<unsigned short>(x), 0, static_cast<unsigned short>(z)});
        NavTriangleMesh mesh(verts);
        long before = 0;
        for (const Tri& t : c.tris) {
            mesh.Add(t.v[0], t.v[1], t.v[2], t.reg, 1);
            before += FloorArea2(c.verts, t.v.data());
        }
        mesh.RemoveEdgeVertex(c.vertex, triangulator);

        long after = 0;
        bool used = false;
        for (const NavTriangleMesh::Triangle& t : mesh.triangles()) {
            if (!t.alive) continue;
            const long a = FloorArea2(c.verts, t.v);
            EXPECT_LT(a, 0) << c.name << ": a triangle turned over or flat";
            after += a;
            for (int v : t.v) used |= v == c.vertex;
        }
        EXPECT_EQ(after, before) << c.name;
        EXPECT_EQ(used, !c.removed) << c.name;
        if (!c.removed) {
            EXPECT_EQ(mesh.triangles().size(), c.tris.size()) << c.name;
            continue;
        }
        for (size_t i = c.tris.size(); i < mesh.triangles().size(); ++i)
            EXPECT_EQ(mesh.triangles()[i].reg, c.region) << c.name;
    }
}

}  // namespace
}  // namespace hw
