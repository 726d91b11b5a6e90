#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render/RenderFrame.h"

namespace hw {

// Vertex arrays of the frame's geometry, uploaded the first time a key is drawn and freed
// once the geometry's owner (if it has one) is gone.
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
    // Frees the arrays whose owners were let go; once a frame.
    void ForgetLost();

private:
    struct Owned {
        Entry arrays;
        bool owned = false;
        std::weak_ptr<const void> owner;
    };
    static void Release(Entry& e);

    std::unordered_map<const void*, Owned> entries_;
};

}  // namespace hw
