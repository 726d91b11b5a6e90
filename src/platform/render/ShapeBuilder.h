#pragma once
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/render/Mesh.h"

namespace hw {

// Where a shape sits in its model: scale, then rotation, then position.
struct ShapePlacement {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
};

// Builds one mesh out of shapes, each placed in the model's space: built-in primitives,
// extrusions of a 2D outline and surfaces turned from a profile. Faces keep the engine's
// winding (clockwise seen from the front) whatever the placement, mirrors included.
class ShapeBuilder {
public:
    static constexpr int kMaxPoints = 256;

    void AddPrimitive(MeshKind kind, const ShapePlacement& at);
    // A prism: `outline` (x, y; a simple polygon, either direction) in the shape's x-y
    // plane, `depth` along z, centred on z = 0. Sides are flat per outline edge.
    void AddExtrusion(const std::vector<Vector2>& outline, float depth, const ShapePlacement& at);
    // A surface of revolution about y: `profile` points are (radius, height), walked so
    // that the outside lies to the right of the way (upwards for an outer wall); a point
    // on the axis closes the shape there.
    void AddLathe(const std::vector<Vector2>& profile, int segments, const ShapePlacement& at);
    // Repeats every face so far seen from behind too (thin shells: shades, leaves, cloth).
    void AddBackFaces();

    bool empty() const { return mesh_.indices.empty(); }
    // The mesh with its bounds; the builder is empty afterwards.
    Mesh Finish();

private:
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv);
    // Adds a, b, c turned so that the face looks along `facing`; degenerate ones are left out.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vector3 facing);
    // Moves the vertices added from `first` on into the model's space.
    void Place(size_t firstVertex, size_t firstIndex, const ShapePlacement& at);

    Mesh mesh_;
};

// Splits a simple polygon into triangles (ear clipping); three indices a triangle, wound
// counter-clockwise in the plane (x right, y up). Empty when the polygon is not simple or
// has no area.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vector2>& polygon);
// Whether two edges of the closed outline cross or touch other than at shared corners.
bool PolygonIsSimple(const std::vector<Vector2>& polygon);

}  // namespace hw
