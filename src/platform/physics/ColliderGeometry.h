#pragma once
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace hw {

// A collider's shape placed in the world, with exact ray and sphere tests computed in
// double precision so that distance limits hold to well under a millimetre.
struct ColliderGeometry {
    ColliderKind kind = ColliderKind::Box;
    Vector3 center;          // world
    Quaternion rotation;     // world
    Vector3 halfExtents;     // box
    float radius = 0;        // sphere, capsule
    float halfSegment = 0;   // capsule: half the distance between its two sphere centres
    int axis = 1;            // capsule: local axis
    Vector3 scale{1, 1, 1};  // mesh: applied to the local vertices
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;

    static ColliderGeometry From(const ColliderShape& shape, Vector3 position, Quaternion rotation,
                                 Vector3 lossyScale);

    // The first surface point along the ray within `maxDistance` (a ray that starts inside
    // the solid does not hit it). Boxes, spheres and capsules; meshes answer false.
    bool Raycast(Vector3 origin, Vector3 direction, double maxDistance, double& distance,
                 Vector3& normal) const;
    // Touching counts. Boxes, spheres and capsules; meshes answer false.
    bool OverlapsSphere(Vector3 centre, float sphereRadius) const;
    // The normal of the face a point on the surface lies on; on a box's edge or corner the
    // most upward of its faces. Curved shapes and meshes give `contactNormal` back.
    Vector3 FaceNormalAt(Vector3 point, Vector3 contactNormal) const;
    // The capsule's segment ends (world).
    void Segment(Vector3& a, Vector3& b) const;
    Vector3 MeshVertex(int index) const;

    // Outward-wound triangles of the surface, appended.
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    // Closest point to `p` on triangle abc.
    static Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);
};

}  // namespace hw
