#pragma once

class rcContext;
struct rcContourSet;
struct rcPolyMesh;

namespace hw {

// A tile's polygon mesh from its region outlines, in place of rcBuildPolyMesh: the outlines'
// corners welded as Recast welds them (one vertex for a cell corner, whichever outline or
// region it comes from, so neighbouring polygons share it), each outline cut into triangles
// by NavContourTriangulator, then merged into convex polygons and linked by NavPolyMerge.
// Recast's ear clipping is quadratic in an outline's length and its merge cubic; among many
// obstacles outlines run to hundreds of vertices.
class NavPolyBuilder {
public:
    // `out` must be freshly allocated. False, with the reason logged to `ctx`, when memory
    // runs out or the tile has more vertices than a mesh can index.
    static bool Build(rcContext& ctx, const rcContourSet& contours, int maxVertsPerPoly,
                      rcPolyMesh& out);
};

}  // namespace hw
