#pragma once

struct rcPolyMesh;

namespace hw {

// Merges a Recast mesh of triangles (built with three vertices a polygon) into convex
// polygons of up to `maxVerts`, region by region, the pair sharing the longest edge first:
// the rule Recast's own polygon mesh follows, which compares every pair of a region's
// polygons again after each merge. That is cubic in a region's size, and a wide floor among
// many small obstacles makes regions of hundreds of triangles (their holes joined into one
// outline); here each merge costs a heap step.
class NavPolyMerge {
public:
    // `gridWidth`/`gridHeight`: the tile's size in cells without its border, where the
    // edges that lead to the next tiles lie. `out` must be freshly allocated; false when
    // memory runs out.
    static bool Merge(const rcPolyMesh& triangles, int maxVerts, int gridWidth, int gridHeight,
                      rcPolyMesh& out);
};

}  // namespace hw
