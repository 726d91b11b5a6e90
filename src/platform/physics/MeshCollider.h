#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace hw {

// A triangle soup in local coordinates: three indices into `vertices` per triangle. It
// blocks and is seen by queries from both sides. On a kinematic body it moves as it is; a
// dynamic body is simulated with the mesh's convex hull (queries still see the mesh).
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    // Replaces the mesh; use this (not the fields) to change it at run time.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    ColliderShape shape() const override;

private:
    uint64_t version_ = 0;
};

}  // namespace hw
