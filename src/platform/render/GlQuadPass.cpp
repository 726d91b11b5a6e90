/*
 * Gathers the vertices of many quad batches into one buffer, uploads them once and issues one
 * indexed draw per batch. Draw calls Stream, which copies the vertices and notes where each batch
 * starts, then EnsureIndices, which grows a reusable index pattern, and then sets state batch by
 * batch. Stream leaves the vertex array bound, and both later steps depend on that. The blend,
 * depth and culling state changed on the way is put back to fixed values at the end, not to what
 * the caller had.
 */
#include "platform/render/GlQuadPass.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/GlMatrices.h"
#include "platform/render/GlShaderSources.h"
#include "platform/render/GlTextureCache.h"

namespace hw {

namespace {

// Colour and alpha blend separately. Additive quads leave the destination's alpha alone; the
// others accumulate coverage, so alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void SetBlend(QuadBlend blend) {
    if (blend == QuadBlend::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

GlQuadPass::~GlQuadPass() {
    glDeleteVertexArrays(1, &vao_);
    GLuint bufs[] = {vbo_, ibo_};
    glDeleteBuffers(2, bufs);
}

std::string GlQuadPass::Init() {
    if (std::string err = program_.Build(glsl::kQuadVertex, glsl::kQuadFragment); !err.empty())
        return err;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and, through each attribute pointer, the
    // vertex buffer, so Draw needs to bind only the array.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
    return {};
}

// Puts every whole quad of the batches into the vertex buffer; returns how many.
size_t GlQuadPass::Stream(const std::vector<const QuadBatch*>& batches) {
    scratch_.clear();
    firstQuad_.clear();
    for (const QuadBatch* b : batches) {
        // Empty batches get an entry too, keeping firstQuad_ in step with the batch list. Batches
        // of 8, 6 and 4 vertices start at quads 0, 2 and 3, the middle one losing its 2 spare
        // vertices.
        firstQuad_.push_back(scratch_.size() / 4);
        scratch_.insert(scratch_.end(), b->vertices.begin(),
                        b->vertices.end() - static_cast<long>(b->vertices.size() % 4));
    }
    const size_t quads = scratch_.size() / 4;
    if (quads == 0) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(QuadVertex)),
                 scratch_.data(), GL_STREAM_DRAW);
    return quads;
}

// Needs vao_ bound, since the index buffer binding belongs to it. Capacity at least doubles: from
// 100 quads, a request for 120 makes 200 and one for 500 makes 500.
void GlQuadPass::EnsureIndices(size_t quads) {
    if (quads <= indexCapacity_) return;
    indexCapacity_ = std::max(quads, indexCapacity_ * 2);
    std::vector<uint32_t> idx;
    idx.reserve(indexCapacity_ * 6);
    for (uint32_t q = 0; q < indexCapacity_; ++q) {
        uint32_t b = q * 4;
        // Lower-left, lower-right, upper-right, upper-left, facing the viewer clockwise
        // like every front face.
        idx.insert(idx.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
}

void GlQuadPass::Draw(const std::vector<const QuadBatch*>& batches, const glm::mat4& viewProj,
                      bool world, GlTextureCache& textures) {
    if (batches.empty()) return;
    const size_t quads = Stream(batches);
    if (quads == 0) return;
    EnsureIndices(quads);
    program_.Use();
    glUniform1i(program_.At("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, textures.clampSampler());
    glEnable(GL_BLEND);
    // Quads may be tested against depth but do not write it, so they cannot hide what is drawn
    // later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (size_t i = 0; i < batches.size(); ++i) {
        const QuadBatch& b = *batches[i];
        const size_t count = b.vertices.size() / 4;
        if (count == 0) continue;
        if (world && b.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        SetBlend(b.blend);
        glm::mat4 mvp = viewProj * ToGlm(b.world);
        glUniformMatrix4fv(program_.At("uMVP"), 1, GL_FALSE, glm::value_ptr(mvp));
        // Mode 0 stays when the batch has no image or the font texture is missing; nothing is
        // bound then.
        int mode = 0;
        if (b.texture == QuadTexture::Image && b.image) {
            glBindTexture(GL_TEXTURE_2D, textures.For(b.image, world));
            mode = 1;
        } else if (b.texture == QuadTexture::Font && textures.font()) {
            glBindTexture(GL_TEXTURE_2D, textures.font());
            mode = 2;
        }
        glUniform1i(program_.At("uMode"), mode);
        // The indices already count from the start of the shared buffer, so a byte offset is
        // enough: a batch starting at quad 2 begins at 2 * 6 * 4 = 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(firstQuad_[i] * 6 * sizeof(uint32_t)));
    }
    // glClear obeys the depth mask, so leaving it off would stop the next frame's depth clear.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindSampler(0, 0);
    glBindVertexArray(0);
}

}  // namespace hw
