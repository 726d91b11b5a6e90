#pragma once
#include <epoxy/gl.h>

#include <unordered_map>

#include "platform/render/RenderFrame.h"

namespace hw {

// Vertex arrays of the frame's geometry, uploaded the first time a key is drawn.
class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const Entry& For(const FrameGeometry& geometry);

private:
    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace hw
