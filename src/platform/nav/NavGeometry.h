#pragma once
#include <span>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hw {

// World-space triangle soup that a navigation mesh is baked from. Triangles count from
// both sides: a floor is walkable whichever way it is wound, only its slope matters.
class NavGeometry {
public:
    // Appends triangles; `indices` holds three entries per triangle into `vertices`.
    // Rejects (adds nothing, returns false) a count that is not a multiple of three or an
    // index outside `vertices`.
    bool AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices);
    // A solid box, e.g. a static box collider: its twelve triangles, and the box itself so
    // that the bake can fill it as a solid (its underside is no floor).
    void AddBox(Vector3 centre, Vector3 halfExtents, Quaternion rotation = Quaternion::identity());
    void Clear();

    // A box added with AddBox: its eight corners are vertices()[firstVertex..+8), the first
    // four the bottom ones and the next four the top ones, and its twelve triangles follow
    // triangle `firstTriangle`: two for the top, two for the bottom, then the sides.
    struct Box {
        int firstVertex;
        int firstTriangle;
    };

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Box>& boxes() const { return boxes_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    bool empty() const { return indices_.empty(); }
    // The box round every vertex, as x, y, z into `min` and `max`; not for empty geometry.
    void Bounds(float* min, float* max) const;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    std::vector<Box> boxes_;
};

}  // namespace hw
