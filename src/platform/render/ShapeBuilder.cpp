/*
 * Collects vertices and triangles of several shapes in one mesh until Finish hands it over. Each
 * Add method except AddBackFaces notes how many vertices and indices exist, appends its shape in
 * the shape's own coordinates, and ends with Place, which moves only what came after those marks.
 * Extrusions and lathes go through Vertex and Triangle, so a face is turned by its wanted
 * direction and not by the order of its corners. Outlines are first checked and split by the
 * polygon functions, whose empty result makes an extrusion add nothing.
 */
#include "platform/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace hw {

namespace {

float Cross2(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Sums the cross products of neighbouring points: positive for a counter-clockwise outline,
// negative for a clockwise one. The unit square gives (0 + 1 + 1 + 0) / 2 = 1.
float SignedArea(const std::vector<Vector2>& p) {
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) area += Cross2(p[i], p[(i + 1) % p.size()]);
    return area * 0.5f;
}

// Inside or on the edge of the counter-clockwise triangle a, b, c.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
}

bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    auto side = [](Vector2 p, Vector2 q, Vector2 r) { return Cross2(q - p, r - p); };
    auto within = [](Vector2 p, Vector2 q, Vector2 r) {  // r on the line pq: between them?
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
               std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    // Each value tells on which side of one segment an end of the other lies. Opposite signs on
    // both segments mean a true crossing; a zero means that the end is on the other's line, and
    // touches only if it also lies between its ends.
    const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) ||
           (d3 == 0 && within(a, b, c)) || (d4 == 0 && within(a, b, d));
}

}  // namespace

bool PolygonIsSimple(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == p[(i + 1) % n]) return false;
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and would always count as meeting. The first and
            // the last edge are neighbours too, through point 0.
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (!adjacent && SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

// Cuts off one convex corner at a time until three are left, so n points give n - 2 triangles. For
// the square (0,0), (1,0), (1,1), (0,1) the corner at point 0 goes first as {3, 0, 1}, and {1, 2,
// 3} remains.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vector2>& polygon) {
    std::vector<uint32_t> out;
    if (!PolygonIsSimple(polygon) || std::abs(SignedArea(polygon)) < 1e-12f) return out;
    std::vector<uint32_t> left(polygon.size());
    for (uint32_t i = 0; i < left.size(); ++i) left[i] = i;
    // The corner test below takes a left turn as convex, which holds only counter-clockwise.
    // Reversing the indices rather than the points keeps the result valid for the caller's own
    // list.
    if (SignedArea(polygon) < 0) std::reverse(left.begin(), left.end());
    // A simple polygon always has an ear; a pass without one means rounding trouble.
    while (left.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < left.size() && !clipped; ++i) {
            const size_t n = left.size();
            const uint32_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross2(b - a, c - b) <= 0) continue;  // a reflex or straight corner
            bool empty = true;
            // A corner can be cut off only if no other remaining point lies in its triangle or on
            // its edge; otherwise the triangle would cover ground outside the polygon.
            for (uint32_t k : left)
                if (k != ia && k != ib && k != ic && InTriangle(polygon[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
        }
        // Drops the triangles found so far, so a caller gets either the whole polygon or nothing.
        if (!clipped) return {};
    }
    out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

// Positions, normals and texture coordinates grow together, one entry each; Place and AddBackFaces
// use one index for all three.
uint32_t ShapeBuilder::Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    mesh_.vertices.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uv.push_back(uv);
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void ShapeBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c, Vector3 facing) {
    const Vector3 pa = mesh_.vertices[a], pb = mesh_.vertices[b], pc = mesh_.vertices[c];
    const Vector3 cross = Vector3::Cross(pb - pa, pc - pa);
    // Compares the square of twice the triangle's area, before Place has applied any scale. The
    // vertices of a dropped triangle stay in the mesh.
    if (cross.sqrMagnitude() < 1e-14f) return;
    if (Vector3::Dot(cross, facing) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void ShapeBuilder::Place(size_t firstVertex, size_t firstIndex, const ShapePlacement& at) {
    const Vector3 s = at.scale;
    // Normals scale by the reciprocal to stay perpendicular. With scale (2, 1, 1) a slope along
    // (1, -1, 0) becomes (2, -1, 0), and its normal (1, 1, 0) becomes (0.5, 1, 0): their dot
    // product is still 0.
    const Vector3 inverse{1 / s.x, 1 / s.y, 1 / s.z};
    for (size_t i = firstVertex; i < mesh_.vertices.size(); ++i) {
        mesh_.vertices[i] = at.position + at.rotation * Vector3::Scale(mesh_.vertices[i], s);
        mesh_.normals[i] = (at.rotation * Vector3::Scale(mesh_.normals[i], inverse)).normalized();
    }
    // A mirror turns every face inside out; turning the winding back puts it right.
    if (s.x * s.y * s.z < 0)
        for (size_t i = firstIndex; i + 2 < mesh_.indices.size(); i += 3)
            std::swap(mesh_.indices[i + 1], mesh_.indices[i + 2]);
}

void ShapeBuilder::AddPrimitive(MeshKind kind, const ShapePlacement& at) {
    const Mesh& m = Mesh::Primitive(kind);
    const size_t firstVertex = mesh_.vertices.size(), firstIndex = mesh_.indices.size();
    const auto base = static_cast<uint32_t>(firstVertex);
    mesh_.vertices.insert(mesh_.vertices.end(), m.vertices.begin(), m.vertices.end());
    mesh_.normals.insert(mesh_.normals.end(), m.normals.begin(), m.normals.end());
    mesh_.uv.insert(mesh_.uv.end(), m.uv.begin(), m.uv.end());
    // The primitive counts its vertices from 0, so its indices move up by the number already in
    // the mesh.
    for (uint32_t i : m.indices) mesh_.indices.push_back(base + i);
    Place(firstVertex, firstIndex, at);
}

void ShapeBuilder::AddExtrusion(const std::vector<Vector2>& outline, float depth,
                                const ShapePlacement& at) {
    const std::vector<uint32_t> caps = TriangulatePolygon(outline);
    if (caps.empty()) return;
    const size_t firstVertex = mesh_.vertices.size(), firstIndex = mesh_.indices.size();
    const float half = depth * 0.5f;
    // Each cap has its own vertices, because its normals differ from those of the sides. The same
    // index list serves both; Triangle turns it for the cap that faces -z.
    for (float side : {1.0f, -1.0f}) {
        const Vector3 n{0, 0, side};
        const auto base = static_cast<uint32_t>(mesh_.vertices.size());
        for (Vector2 p : outline) Vertex({p.x, p.y, half * side}, n, p);
        for (size_t i = 0; i + 2 < caps.size(); i += 3)
            Triangle(base + caps[i], base + caps[i + 1], base + caps[i + 2], n);
    }
    // Counter-clockwise, the outside of each edge lies to its right.
    std::vector<Vector2> ring = outline;
    if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
    float along = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
        const Vector2 d = b - a;
        const float length = d.magnitude();
        // The edge (1, 0) along the bottom gives (0, -1), pointing outwards. The division is sound
        // because PolygonIsSimple has refused equal neighbouring points.
        const Vector3 n = Vector3{d.y, -d.x, 0} / length;
        const uint32_t a0 = Vertex({a.x, a.y, -half}, n, {along, 0});
        const uint32_t b0 = Vertex({b.x, b.y, -half}, n, {along + length, 0});
        const uint32_t b1 = Vertex({b.x, b.y, half}, n, {along + length, depth});
        const uint32_t a1 = Vertex({a.x, a.y, half}, n, {along, depth});
        Triangle(a0, b0, b1, n);
        Triangle(a0, b1, a1, n);
        along += length;
    }
    Place(firstVertex, firstIndex, at);
}

void ShapeBuilder::AddLathe(const std::vector<Vector2>& profile, int segments,
                            const ShapePlacement& at) {
    const size_t firstVertex = mesh_.vertices.size(), firstIndex = mesh_.indices.size();
    float along = 0;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const Vector2 p0 = profile[k], p1 = profile[k + 1];
        const Vector2 d = p1 - p0;
        const float length = d.magnitude();
        if (length <= 0) continue;
        const Vector2 n{d.y / length, -d.x / length};  // (radius, height) to the right
        const auto base = static_cast<uint32_t>(mesh_.vertices.size());
        // One column more than there are segments: the last stands where the first does but has u
        // = 1, so the texture runs once around without jumping back.
        for (int j = 0; j <= segments; ++j) {
            const float angle = 2 * Mathf::PI * static_cast<float>(j) / segments;
            const float s = std::sin(angle), c = std::cos(angle);
            const Vector3 normal{n.x * s, n.y, n.x * c};
            const float u = static_cast<float>(j) / segments;
            Vertex({p0.x * s, p0.y, p0.x * c}, normal, {u, along});
            Vertex({p1.x * s, p1.y, p1.x * c}, normal, {u, along + length});
        }
        for (int j = 0; j < segments; ++j) {
            const uint32_t a0 = base + static_cast<uint32_t>(j) * 2, a1 = a0 + 1;
            const uint32_t b0 = a0 + 2, b1 = a0 + 3;
            // The mean of the two columns' normals points out of the middle of the strip. Where
            // the profile touches the axis two corners coincide, and Triangle leaves out the flat
            // half.
            const Vector3 facing = (mesh_.normals[a0] + mesh_.normals[b0]) * 0.5f;
            Triangle(a0, b0, b1, facing);
            Triangle(a0, b1, a1, facing);
        }
        along += length;
    }
    Place(firstVertex, firstIndex, at);
}

void ShapeBuilder::AddBackFaces() {
    const size_t vertices = mesh_.vertices.size(), indices = mesh_.indices.size();
    // The counts were taken before the loop, so only the original vertices are copied. Vertex
    // takes its arguments by value, which keeps them valid while the arrays grow.
    for (size_t i = 0; i < vertices; ++i) Vertex(mesh_.vertices[i], -mesh_.normals[i], mesh_.uv[i]);
    const auto offset = static_cast<uint32_t>(vertices);
    for (size_t i = 0; i + 2 < indices; i += 3)
        mesh_.indices.insert(mesh_.indices.end(),
                             {mesh_.indices[i] + offset, mesh_.indices[i + 2] + offset,
                              mesh_.indices[i + 1] + offset});
}

Mesh ShapeBuilder::Finish() {
    Mesh out = std::move(mesh_);
    // A moved-from mesh has no promised content; a new one makes the builder ready for the next
    // model.
    mesh_ = Mesh();
    if (!out.vertices.empty()) {
        out.boundsMin = out.boundsMax = out.vertices.front();
        for (Vector3 v : out.vertices) {
            out.boundsMin = Vector3::Min(out.boundsMin, v);
            out.boundsMax = Vector3::Max(out.boundsMax, v);
        }
    }
    return out;
}

}  // namespace hw
