/*
 * Builds the Bullet shape of a collider from its shape fields and its transform's scale, and tells
 * which role its Bullet object plays. BuildShape fills the geometry first, since the shape
 * builders read their sizes from it. A mesh takes a longer path: its scaled vertices and valid
 * triangles are copied into the record, a convex hull is made from them for dynamic bodies, and
 * the triangle shape for queries points straight into those copies. The copies must therefore live
 * as long as that shape.
 */
#include "platform/physics/internal/ColliderRecord.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/internal/BodyRecord.h"
#include "platform/physics/internal/BulletBridge.h"

namespace hw {

namespace {

// A hull of 64 points is kept whole; one of 65 is reduced.
constexpr int kHullPoints = 64;
constexpr float kHullMargin = 0.004f;

// The smallest half extent caps the margin, so a thin box never gets a margin thicker than itself:
// half extents of 0.5, 0.002 and 0.5 give 0.002, while 1, 1 and 1 give 0.01.
std::unique_ptr<btCollisionShape> BoxShape(const ColliderGeometry& g) {
    auto box = std::make_unique<btBoxShape>(Bt(g.halfExtents));
    // Thin margins keep edges sharp for sweeps; the box keeps its full size.
    box->setMargin(std::min(0.01f, std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z})));
    return box;
}

// Bullet's height is the distance between the cap centres, without the caps, hence twice the half
// segment. An axis other than 0 or 2 gives a capsule along Y.
std::unique_ptr<btCollisionShape> CapsuleShape(const ColliderGeometry& g) {
    if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfSegment);
    if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfSegment);
    return std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment);
}

}  // namespace

bool ColliderRecord::dynamicMember() const {
    return body && body->dynamic();
}

btTransform ColliderRecord::pose() const {
    return Pose(geo.center, geo.rotation);
}

// The order matters: a trigger is query-only even on a kinematic body. A dynamic body's collider
// is query-only as well, because the body's own simulated shape does the colliding.
int ColliderRecord::currentRole() const {
    if (trigger) return kRoleQueryOnly;
    if (body) return body->dynamic() ? kRoleQueryOnly : kRoleKinematic;
    if (capsule) return kRoleKinematic;
    return kRoleStatic;
}

void ColliderRecord::BuildShape() {
    params = collider->shape();
    scale = transform->lossyScale();
    geo = ColliderGeometry::From(params, transform->position(), transform->rotation(), scale);
    std::unique_ptr<btCollisionShape> built;
    meshArray.reset();
    switch (geo.kind) {
        case ColliderKind::Box:
            built = BoxShape(geo);
            break;
        case ColliderKind::Sphere:
            built = std::make_unique<btSphereShape>(geo.radius);
            break;
        case ColliderKind::Capsule:
            built = CapsuleShape(geo);
            break;
        case ColliderKind::Mesh:
            built = MeshShape();
            break;
    }
    // The object must switch to the new shape before the next line destroys the old one it was
    // pointing to. On the first build there may be no object yet.
    if (object) object->setCollisionShape(built.get());
    shape = std::move(built);
}

// Scale is baked into the vertices, so the pose carries just centre and rotation: (1, 2, 3) scaled
// by (2, 1, 1) is stored as (2, 2, 3). Vertices no triangle uses are copied too, which keeps the
// indices valid.
void ColliderRecord::CopyMesh() {
    meshVertices.clear();
    meshIndices.clear();
    const auto* verts = geo.vertices;
    const auto* tris = geo.triangles;
    const int n = verts ? static_cast<int>(verts->size()) : 0;
    if (verts)
        for (const Vector3& v : *verts) meshVertices.push_back(Bt(Vector3::Scale(v, geo.scale)));
    // Leftover indices that make no full triangle are ignored: seven indices give two triangles.
    if (tris)
        for (size_t i = 0; i + 2 < tris->size(); i += 3) {
            int a = (*tris)[i], b = (*tris)[i + 1], c = (*tris)[i + 2];
            // One bad index drops the whole triangle. Without vertices `n` is 0, so no triangle
            // survives and the mesh counts as unusable.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            meshIndices.insert(meshIndices.end(), {a, b, c});
        }
}

std::unique_ptr<btCollisionShape> ColliderRecord::MeshShape() {
    CopyMesh();
    hull.reset();
    // Nothing usable: a tiny sphere that no query reaches stands in.
    if (meshIndices.empty()) return std::make_unique<btSphereShape>(1e-4f);
    BuildHull();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(meshIndices.size() / 3);
    // Bullet keeps these pointers and copies nothing, so the two vectors must not be resized while
    // the shape is in use.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(meshIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(meshVertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(meshVertices.data());
    // A btVector3 holds a fourth, unused component, so the stride is its full size and not three
    // floats.
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    meshArray = std::make_unique<btTriangleIndexVertexArray>();
    meshArray->addIndexedMesh(part, PHY_INTEGER);
    return std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true);
}

// Over the vertices the triangles use; a big mesh's hull is cut down to a few dozen points,
// since every contact test walks them all.
void ColliderRecord::BuildHull() {
    // Triangles share vertices; the flags let each one into the hull once.
    std::vector<bool> used(meshVertices.size());
    auto points = std::make_unique<btConvexHullShape>();
    for (int i : meshIndices)
        if (!used[i]) {
            used[i] = true;
            // False puts off the bounding box update, which is done once after the loop instead of
            // for every point.
            points->addPoint(meshVertices[i], false);
        }
    points->recalcLocalAabb();
    if (points->getNumPoints() > kHullPoints) {
        // btShapeHull samples the hull in a fixed set of directions, so the smaller hull is an
        // approximation and may cut off fine corners.
        btShapeHull reduced(points.get());
        reduced.buildHull(points->getMargin());
        auto smaller = std::make_unique<btConvexHullShape>();
        for (int i = 0; i < reduced.numVertices(); ++i)
            smaller->addPoint(reduced.getVertexPointer()[i], false);
        smaller->recalcLocalAabb();
        points = std::move(smaller);
    }
    // Bullet's margin lies outside a hull's points: keep it thin so the body keeps its size.
    points->setMargin(kHullMargin);
    hull = std::move(points);
}

}  // namespace hw
