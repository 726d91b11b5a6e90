#pragma once
#include <vector>

struct rcContourSet;
struct rcPolyMesh;

namespace hw {

class NavContourTriangulator;

// A tile's triangles over its welded vertices (x, y, z in cells), before they are merged into
// polygons; vertices on the tile's edge where two regions meet can be taken out.
class NavTriangleMesh {
public:
    struct Triangle {
        int v[3];
        unsigned short reg;
        unsigned char area;
        bool alive;  // false once taken out with a vertex
    };

    explicit NavTriangleMesh(std::vector<unsigned short> verts);

    void Add(int a, int b, int c, unsigned short reg, unsigned char area);

    // Takes out vertex `v`, a corner on the tile's edge that only splits it: its triangles
    // give way to a triangulation of the outline round them, in one polygon region (none in
    // particular when they came from two). Recast does the same, so that regions meeting a
    // tile edge do not chop the polygons along it into slivers. Leaves the vertex when its
    // triangles do not make one fan, or when the outline round them cannot be cut into
    // triangles covering the same ground.
    void RemoveEdgeVertex(int v, NavContourTriangulator& triangulator);

    // The live triangles as a Recast mesh of three vertices a polygon, unused vertices left
    // out. False when memory runs out.
    bool ToRecast(const rcContourSet& contours, rcPolyMesh& mesh) const;

    const std::vector<Triangle>& triangles() const { return tris_; }

private:
    long Area2(int a, int b, int c) const;
    bool Outline(int v, const std::vector<int>& fan, std::vector<int>& outline) const;

    std::vector<unsigned short> verts_;
    std::vector<Triangle> tris_;
    std::vector<std::vector<int>> touching_;  // per vertex, the triangles at it
    std::vector<int> points_, cut_;           // buffers of RemoveEdgeVertex
};

}  // namespace hw
