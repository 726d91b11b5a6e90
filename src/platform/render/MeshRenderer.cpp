/*
 * Exposes a mesh renderer's settings to the type registry and works out its world-space box.
 * Settings kept in the material are registered as properties, so writes pass through the setters
 * and raise the material's version. GetBounds takes the local box of the model, or else of the
 * built-in mesh, and WorldBox places it.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(MeshRenderer) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("model", &MeshRenderer::model);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Property("color", &MeshRenderer::color, &MeshRenderer::SetColor);
    t.Property("emission", &MeshRenderer::emission, &MeshRenderer::SetEmission);
    t.Property("texture", &MeshRenderer::texture, &MeshRenderer::SetTexture);
    t.Property("tiling", &MeshRenderer::tiling, &MeshRenderer::SetTiling);
    t.Property("bump", &MeshRenderer::bump, &MeshRenderer::SetBump);
}

MeshRenderer::MeshRenderer() {
    material().SetColor(Material::kEmissionColor, Color::black());
}

void MeshRenderer::GetBounds(Vector3& min, Vector3& max) const {
    if (model) {
        WorldBox(transform(), model->boundsMin(), model->boundsMax(), min, max);
        return;
    }
    const Mesh& m = Mesh::Primitive(mesh);
    WorldBox(transform(), m.boundsMin, m.boundsMax, min, max);
}

void MeshRenderer::WorldBox(const Transform& t, Vector3 lo, Vector3 hi, Vector3& min,
                            Vector3& max) {
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 5 takes hi.x, lo.y, hi.z. All eight are needed, since a
        // rotation can make any of them the extreme.
        Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vector3 p = t.TransformPoint(corner);
        if (i == 0) min = max = p;
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
}

}  // namespace hw
