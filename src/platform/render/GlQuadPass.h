#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

namespace hw {

class GlTextureCache;

// Draws quad batches (sprites, 3D text, particles, canvases) streamed into one buffer,
// each batch with its own texture, blend and depth test.
class GlQuadPass {
public:
    GlQuadPass() = default;
    ~GlQuadPass();
    GlQuadPass(const GlQuadPass&) = delete;
    GlQuadPass& operator=(const GlQuadPass&) = delete;

    std::string Init();
    // `world`: batches of the 3D view (depth-tested where they ask, linear-light images);
    // otherwise screen canvases.
    void Draw(const std::vector<const QuadBatch*>& batches, const glm::mat4& viewProj, bool world,
              GlTextureCache& textures);

private:
    size_t Stream(const std::vector<const QuadBatch*>& batches);
    void EnsureIndices(size_t quads);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexCapacity_ = 0;  // quads the index buffer covers
    std::vector<QuadVertex> scratch_;
    std::vector<size_t> firstQuad_;
};

}  // namespace hw
