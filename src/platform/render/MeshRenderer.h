#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hw {

// Draws one of the built-in meshes with its object's transform. `color`, `emission` and
// `texture` are the material's "_Color", "_EmissionColor" and "_MainTex".
class MeshRenderer : public Renderer {
public:
    MeshKind mesh = MeshKind::Cube;

    MeshRenderer();

    Color color() const { return material().color(); }
    void SetColor(Color c) { material().SetColor(c); }
    Color emission() const { return material().GetColor(Material::kEmissionColor); }
    void SetEmission(Color c) { material().SetColor(Material::kEmissionColor, c); }
    std::shared_ptr<Texture> texture() const { return material().mainTexture(); }
    void SetTexture(std::shared_ptr<Texture> t) { material().SetMainTexture(std::move(t)); }

    // The world-space box around the mesh as it is placed now.
    void GetBounds(Vector3& min, Vector3& max) const;
};

}  // namespace hw
