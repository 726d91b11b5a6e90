#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(MeshRenderer) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Property("color", &MeshRenderer::color, &MeshRenderer::SetColor);
    t.Property("emission", &MeshRenderer::emission, &MeshRenderer::SetEmission);
    t.Property("texture", &MeshRenderer::texture, &MeshRenderer::SetTexture);
}

MeshRenderer::MeshRenderer() {
    material().SetColor(Material::kEmissionColor, Color::black());
}

void MeshRenderer::GetBounds(Vector3& min, Vector3& max) const {
    const Mesh& m = Mesh::Primitive(mesh);
    const Transform& t = transform();
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{i & 1 ? m.boundsMax.x : m.boundsMin.x, i & 2 ? m.boundsMax.y : m.boundsMin.y,
                       i & 4 ? m.boundsMax.z : m.boundsMin.z};
        Vector3 p = t.TransformPoint(corner);
        if (i == 0) min = max = p;
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

}  // namespace hw
