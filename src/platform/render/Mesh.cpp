/*
 * Generates the built-in shapes. Primitive builds all six on its first call and then hands out
 * references to those shared copies. Build describes each shape to a Builder, whose Face, Lathe
 * and Cap append to one mesh, and Finish measures the bounds last. Faces and caps get vertices of
 * their own, because a shared vertex could carry only one normal.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Mathf.h"

namespace hw {

namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 16;     // pole to pole

class Builder {
public:
    Mesh mesh;

    // Keeps the three vertex arrays the same length and returns the index that Triangle needs.
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(uv);
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // A flat rectangle facing `normal`; `up` is the direction of growing v.
    void Face(Vector3 center, Vector3 normal, Vector3 up, float width, float height) {
        // `normal` and `up` must be unit length and at right angles, or the rectangle comes out
        // the wrong size. For the quad, -z and +y give +x.
        Vector3 right = Vector3::Cross(normal, up) * (width * 0.5f);
        Vector3 top = up * (height * 0.5f);
        uint32_t bl = Vertex(center - right - top, normal, {0, 0});
        uint32_t tl = Vertex(center - right + top, normal, {0, 1});
        uint32_t tr = Vertex(center + right + top, normal, {1, 1});
        uint32_t br = Vertex(center + right - top, normal, {1, 0});
        Triangle(bl, tl, tr);
        Triangle(bl, tr, br);
    }

    struct Ring {
        float latitude;  // degrees, -90 at the bottom pole
        float y;         // height of the ring's centre
    };

    // A surface of revolution about y through the given rings, bottom to top. Rings at
    // the poles collapse to a point; their degenerate triangles are left out.
    void Lathe(const std::vector<Ring>& rings, float radius) {
        const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (size_t i = 0; i < rings.size(); ++i) {
            float lat = rings[i].latitude * Mathf::Deg2Rad;
            // One column more than there are segments: the first and last coincide in space but
            // carry u = 1 and u = 0, so the texture closes without running backwards across the
            // last strip.
            for (int j = 0; j <= kSegments; ++j) {
                float lon = 360.0f * Mathf::Deg2Rad * j / kSegments;
                // The normal depends on the ring's latitude alone, not its height, so two rings at
                // latitude 0 make a straight wall with level normals.
                Vector3 n{std::cos(lat) * std::sin(lon), std::sin(lat),
                          std::cos(lat) * std::cos(lon)};
                Vector3 p = n * radius + Vector3{0, rings[i].y, 0};
                // Longitude grows to the viewer's left, so u runs the other way.
                Vertex(p, n,
                       {1.0f - static_cast<float>(j) / kSegments,
                        static_cast<float>(i) / static_cast<float>(rings.size() - 1)});
            }
        }
        auto at = [&](size_t i, int j) {
            // Each ring takes 25 vertices, so ring 2, column 3 is first + 53. `first` lets the
            // surface follow geometry already in the mesh.
            return first + static_cast<uint32_t>(i * (kSegments + 1) + j);
        };
        for (size_t i = 0; i + 1 < rings.size(); ++i) {
            for (int j = 0; j < kSegments; ++j) {
                // Column j + 1 is the left edge, as longitude grows to the viewer's left; swapping
                // the columns would turn the faces inside out.
                uint32_t bl = at(i, j + 1), tl = at(i + 1, j + 1), tr = at(i + 1, j), br = at(i, j);
                // At the top pole tl and tr are the same point, at the bottom pole bl and br are,
                // so each test drops the triangle with no area.
                if (rings[i + 1].latitude < 90.0f) Triangle(bl, tl, tr);
                if (rings[i].latitude > -90.0f) Triangle(bl, tr, br);
            }
        }
    }

    // A flat disc at height y facing up (+1) or down (-1).
    void Cap(float y, float radius, float facing) {
        Vector3 n{0, facing, 0};
        uint32_t center = Vertex({0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (int j = 0; j <= kSegments; ++j) {
            float lon = 360.0f * Mathf::Deg2Rad * j / kSegments;
            float s = std::sin(lon), c = std::cos(lon);
            // Multiplying by `facing` mirrors u on the lower disc, so its texture reads the right
            // way round from below.
            Vertex({s * radius, y, c * radius}, n, {0.5f + 0.5f * s * facing, 0.5f + 0.5f * c});
        }
        for (uint32_t j = 0; j < kSegments; ++j) {
            // The rim runs clockwise seen from above, so the lower disc needs the opposite order
            // to face down.
            if (facing > 0)
                Triangle(center, first + j, first + j + 1);
            else
                Triangle(center, first + j + 1, first + j);
        }
    }

    Mesh Finish() {
        // Starts from a real vertex, so the origin is not drawn into the box by default. The mesh
        // must have at least one vertex.
        mesh.boundsMin = mesh.boundsMax = mesh.vertices.front();
        for (Vector3 v : mesh.vertices) {
            Vector3& lo = mesh.boundsMin;
            Vector3& hi = mesh.boundsMax;
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        // Moves the mesh out, so this has to be the last call on a builder.
        return std::move(mesh);
    }
};

// Latitudes step by 11.25 degrees. With equal heights the equator appears once, giving 17 rings;
// with different heights it appears twice, giving 18. The ends come out at exactly -90 and 90,
// which Lathe's pole tests rely on.
std::vector<Builder::Ring> SphereRings(float lowerY, float upperY) {
    std::vector<Builder::Ring> rings;
    for (int i = 0; i <= kRings / 2; ++i) rings.push_back({-90.0f + 180.0f * i / kRings, lowerY});
    // A capsule repeats the equator at both heights: the band between is its straight side.
    for (int i = kRings / 2 + (lowerY == upperY ? 1 : 0); i <= kRings; ++i)
        rings.push_back({-90.0f + 180.0f * i / kRings, upperY});
    return rings;
}

Mesh Build(MeshKind kind) {
    Builder b;
    const Vector3 x = Vector3::right(), y = Vector3::up(), z = Vector3::forward();
    switch (kind) {
        case MeshKind::Cube:
            b.Face(x * 0.5f, x, y, 1, 1);
            b.Face(-x * 0.5f, -x, y, 1, 1);
            b.Face(y * 0.5f, y, z, 1, 1);
            b.Face(-y * 0.5f, -y, -z, 1, 1);
            b.Face(z * 0.5f, z, y, 1, 1);
            b.Face(-z * 0.5f, -z, y, 1, 1);
            break;
        case MeshKind::Plane:
            b.Face(Vector3::zero(), y, z, 1, 1);
            break;
        case MeshKind::Quad:
            b.Face(Vector3::zero(), -z, y, 1, 1);
            break;
        case MeshKind::Sphere:
            b.Lathe(SphereRings(0, 0), 0.5f);
            break;
        case MeshKind::Capsule:
            // Half spheres of radius 0.5 centred at y = -0.5 and 0.5 reach from -1 to 1, the 2 m
            // height.
            b.Lathe(SphereRings(-0.5f, 0.5f), 0.5f);
            break;
        case MeshKind::Cylinder:
            // Neither ring is at a pole, so the tube is open at both ends until the caps close it.
            b.Lathe({{0, -1}, {0, 1}}, 0.5f);
            b.Cap(1, 0.5f, 1);
            b.Cap(-1, 0.5f, -1);
            break;
    }
    return b.Finish();
}

}  // namespace

const Mesh& Mesh::Primitive(MeshKind kind) {
    // The order must match MeshKind, because the enum value is the index.
    static const std::array<Mesh, 6> meshes = {Build(MeshKind::Cube),   Build(MeshKind::Plane),
                                               Build(MeshKind::Quad),   Build(MeshKind::Cylinder),
                                               Build(MeshKind::Sphere), Build(MeshKind::Capsule)};
    return meshes[static_cast<size_t>(kind)];
}

}  // namespace hw
