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
    // A solid box, e.g. a static box collider.
    void AddBox(Vector3 centre, Vector3 halfExtents, Quaternion rotation = Quaternion::identity());
    void Clear();

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    bool empty() const { return indices_.empty(); }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace hw
