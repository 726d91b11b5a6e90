#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

namespace hw {

class GlMeshCache;
class GlTextureCache;

// Draws the frame's lit meshes, each with the lights that reach it.
class GlMeshPass {
public:
    static constexpr int kMaxLights = 16;  // the shader's array size

    std::string Init();
    void Draw(const RenderFrame& frame, const glm::mat4& viewProj, Vector3 eye, int maxLights,
              GlMeshCache& meshes, GlTextureCache& textures);

private:
    void SetFrameUniforms(const RenderFrame& frame, const glm::mat4& viewProj, Vector3 eye);
    void SetLights(const std::vector<FrameLight>& lights);
    void SetMaterial(const FrameMesh& m, GlTextureCache& textures);

    GlProgram program_;
    std::vector<int> picked_;
};

}  // namespace hw
