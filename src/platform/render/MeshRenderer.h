#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace hw {

// Draws one of the built-in meshes, or a model of several parts ("mesh:NAME") in its place,
// with its object's transform. `color`, `emission` and `texture` are the material's
// "_Color", "_EmissionColor" and "_MainTex"; on a model they tint, light and cover every part
// (a colour's alpha below 1 draws it see-through), and `enabled` shows or hides it whole.
class MeshRenderer : public Renderer {
public:
    MeshKind mesh = MeshKind::Cube;
    std::shared_ptr<Model> model;  // drawn instead of `mesh` when set
    // Off for what the player holds before the view: a hand at the flashlight's lens would
    // otherwise throw its shadow down the whole cone.
    bool castShadows = true;

    MeshRenderer();

    Color color() const { return material().color(); }
    void SetColor(Color c) { material().SetColor(c); }
    Color emission() const { return material().GetColor(Material::kEmissionColor); }
    void SetEmission(Color c) { material().SetColor(Material::kEmissionColor, c); }
    std::shared_ptr<Texture> texture() const { return material().mainTexture(); }
    void SetTexture(std::shared_ptr<Texture> t) { material().SetMainTexture(std::move(t)); }
    // Texture repeats per metre ("_Tiling"): 0 stretches it over each face as the mesh says;
    // above 0 it repeats at that rate whatever the object's scale, so a long wall and a short
    // one show bricks of one size.
    float tiling() const { return material().GetFloat(kTiling); }
    void SetTiling(float t) { material().SetFloat(kTiling, t); }
    // How deep the texture's dark parts seem under a moving light, metres ("_BumpScale").
    float bump() const { return material().GetFloat(kBump); }
    void SetBump(float b) { material().SetFloat(kBump, b); }

    static constexpr const char* kTiling = "_Tiling";
    static constexpr const char* kBump = "_BumpScale";

    // The world-space box around the mesh or model as it is placed now.
    void GetBounds(Vector3& min, Vector3& max) const;
    // The world-space box around the local box `lo`..`hi` placed by `t`.
    static void WorldBox(const Transform& t, Vector3 lo, Vector3 hi, Vector3& min, Vector3& max);
};

}  // namespace hw
