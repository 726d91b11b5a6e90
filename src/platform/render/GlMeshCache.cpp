/*
 * Uploads geometry on first use and hands back the same vertex array afterwards. Entries are keyed
 * by address, so a weak reference to the owner tells a live mesh from a new one at a reused
 * address. All calls, the destructor included, need the GL context current.
 */
#include "platform/render/GlMeshCache.h"

#include <vector>

namespace hw {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, m] : entries_) Release(m.arrays);
}

void GlMeshCache::Release(Entry& e) {
    glDeleteVertexArrays(1, &e.vao);
    GLuint buffers[] = {e.vbo, e.ibo};
    glDeleteBuffers(2, buffers);
    // Clearing the names makes For see an empty slot and upload again.
    e = Entry();
}

void GlMeshCache::ForgetLost() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Geometry without an owner never expires and stays until the destructor.
        if (it->second.owned && it->second.owner.expired()) {
            Release(it->second.arrays);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

const GlMeshCache::Entry& GlMeshCache::For(const FrameGeometry& g) {
    Owned& slot = entries_[g.key];
    // Other geometry may have come to live at a freed one's address.
    if (slot.arrays.vao && slot.owned && slot.owner.expired()) Release(slot.arrays);
    Entry& m = slot.arrays;
    if (m.vao) return m;
    slot.owned = g.owner != nullptr;
    slot.owner = g.owner;
    const size_t n = g.positions.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = g.positions[i];
        // Missing normals point up and missing texture coordinates take the default, so every
        // vertex fills its 8 floats.
        Vector3 nn = i < g.normals.size() ? g.normals[i] : Vector3{0, 1, 0};
        Vector2 uv = i < g.uv.size() ? g.uv[i] : Vector2{};
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    // Bound first because the vertex array records the index buffer and attribute layout set
    // below.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)), g.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that later buffer calls cannot alter this array.
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(g.indices.size());
    return m;
}

}  // namespace hw
