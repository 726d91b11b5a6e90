#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

namespace hw {

class GlMeshCache;
class GlShadowPass;
class GlTextureCache;

// Draws the frame's lit meshes, each with the lights that reach it: Begin once per view,
// then Draw for each mesh (opaque ones first, then the blended ones far to near).
class GlMeshPass {
public:
    static constexpr int kMaxLights = 16;  // the shader's array size

    std::string Init();
    void Begin(const RenderFrame& frame, const glm::mat4& viewProj, Vector3 eye,
               GlTextureCache& textures, const GlShadowPass& shadows);
    // Blended meshes neither hide what lies behind them nor each other.
    void Draw(const FrameMesh& mesh, const std::vector<FrameLight>& lights, int maxLights,
              bool blended, GlMeshCache& meshes, GlTextureCache& textures);
    void End();
    // Measurements leave textures or fog out of the picture.
    void SetLeftOut(bool textures, bool fog) {
        noTextures_ = textures;
        noFog_ = fog;
    }

private:
    void SetLights(const std::vector<FrameLight>& lights);
    void SetMaterial(const FrameMesh& m, GlTextureCache& textures);

    GlProgram program_;
    std::vector<int> picked_;
    const GlShadowPass* shadows_ = nullptr;
    bool noTextures_ = false, noFog_ = false;
};

}  // namespace hw
