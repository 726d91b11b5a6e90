#include "platform/physics/MeshCollider.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(MeshCollider) {
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ++version_;
}

ColliderShape MeshCollider::shape() const {
    // Size changes count too, for meshes filled in by hand before the first sync.
    return {.kind = ColliderKind::Mesh,
            .vertices = &vertices,
            .triangles = &triangles,
            .meshVersion = version_ * 1000003u + vertices.size() * 31u + triangles.size()};
}

}  // namespace hw
