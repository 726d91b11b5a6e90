/*
 * Gathers triangles from meshes and boxes into one shared vertex list and one index list. Each
 * addition notes the vertex count before it appends and shifts its own indices by that much, so
 * earlier triangles stay valid. Boxes also leave a record of where their vertices and triangles
 * begin, which holds until Clear empties all three lists together.
 */
#include "platform/nav/NavGeometry.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace hw {

bool NavGeometry::AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices) {
    if (indices.size() % 3 != 0) {
        Log::Diag("nav geometry: index count " + std::to_string(indices.size()) +
                  " is not a multiple of 3; triangles ignored");
        return false;
    }
    // Every index is checked before anything is appended, so a rejected call leaves the geometry
    // untouched.
    for (int i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Log::Diag("nav geometry: index " + std::to_string(i) + " outside " +
                      std::to_string(vertices.size()) + " vertices; triangles ignored");
            return false;
        }
    }
    // With 8 vertices already held, index 2 of the new triangles becomes 10.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.reserve(indices_.size() + indices.size());
    for (int i : indices) indices_.push_back(base + i);
    return true;
}

void NavGeometry::AddBox(Vector3 centre, Vector3 halfExtents, Quaternion rotation) {
    const Vector3 h = halfExtents;
    const Vector3 corners[8] = {
        {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
        {-h.x, h.y, -h.z},  {h.x, h.y, -h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z},
    };
    // Each face wound so that cross(b - a, c - a) points out of the box.
    static constexpr int kFaces[36] = {
        4, 7, 6, 4, 6, 5,  // top
        0, 1, 2, 0, 2, 3,  // bottom
        0, 4, 5, 0, 5, 1,  // -z
        3, 2, 6, 3, 6, 7,  // +z
        0, 3, 7, 0, 7, 4,  // -x
        1, 5, 6, 1, 6, 2,  // +x
    };
    const int base = static_cast<int>(vertices_.size());
    // Must come before the indices are appended: triangleCount() is still the number of the box's
    // first triangle.
    boxes_.push_back({base, triangleCount()});
    // Corners are turned about the box's own centre first and moved into the world afterwards.
    for (const Vector3& c : corners) vertices_.push_back(centre + rotation * c);
    for (int i : kFaces) indices_.push_back(base + i);
}

void NavGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    boxes_.clear();
}

void NavGeometry::Bounds(float* min, float* max) const {
    // Starting from a real vertex rather than zero keeps the origin out of the bounds. front()
    // needs at least one vertex.
    const Vector3& first = vertices_.front();
    min[0] = max[0] = first.x;
    min[1] = max[1] = first.y;
    min[2] = max[2] = first.z;
    for (const Vector3& v : vertices_) {
        const float p[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], p[k]);
            max[k] = std::max(max[k], p[k]);
        }
    }
}

}  // namespace hw
