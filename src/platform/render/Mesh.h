#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hw {

enum class MeshKind { Cube, Plane, Quad, Cylinder, Sphere, Capsule };

template <class E>
struct EnumNames;
template <>
struct EnumNames<MeshKind> {
    static constexpr std::pair<MeshKind, const char*> values[] = {
        {MeshKind::Cube, "cube"},     {MeshKind::Plane, "plane"},
        {MeshKind::Quad, "quad"},     {MeshKind::Cylinder, "cylinder"},
        {MeshKind::Sphere, "sphere"}, {MeshKind::Capsule, "capsule"}};
};

// Triangle geometry in object space. Front faces wind clockwise seen from outside, so
// (b - a) x (c - a) points out of the surface (left-handed, like the rest of the engine).
// Texture coordinates start at the lower left of each face as seen from the front.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;  // three per triangle
    Vector3 boundsMin, boundsMax;

    // The built-in shapes, made once: cube of 1 m; plane of 1 x 1 m in x-z facing up;
    // quad of 1 x 1 m in x-y facing -z (towards a camera looking along +z); sphere of
    // 1 m across; cylinder and capsule 1 m across and 2 m tall along y. All centred on
    // the origin.
    static const Mesh& Primitive(MeshKind kind);
};

}  // namespace hw
