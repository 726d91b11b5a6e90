#pragma once
// What the physics world keeps for each registered collider.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGeometry.h"

namespace hw {

class CharacterCapsule;
class Rigidbody;
class Transform;
struct BodyRecord;

// What a Bullet object is to us (its user index). The user pointer leads to a
// ColliderRecord, or to a BodyRecord for kRoleDynamic; user index 2 is the family (0: none),
// 3 the layer.
constexpr int kRoleStatic = 0;     // a solid collider that does not move by itself
constexpr int kRoleKinematic = 1;  // a solid collider moved by its transform (body or capsule)
constexpr int kRoleQueryOnly = 2;  // triggers and the colliders of dynamic bodies
constexpr int kRoleDynamic = 3;    // the simulated shape of a dynamic body
constexpr int kRoleBodyIdle = 4;   // a dynamic body without a solid collider: meets nothing

struct ColliderRecord {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    uint64_t serial = 0;
    ColliderShape params;
    ColliderGeometry geo;
    Vector3 scale;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    // A mesh's convex hull, the shape it gives a dynamic body (Bullet simulates convex
    // shapes; queries still see the mesh itself).
    std::unique_ptr<btConvexHullShape> hull;
    std::unique_ptr<btRigidBody> object;
    uint64_t version = 0;
    BodyRecord* body = nullptr;
    const CharacterCapsule* capsule = nullptr;
    int family = 0;
    int placedFamily = 0;  // the family the Bullet object was put in the world with
    int role = kRoleStatic;
    int layer = 0;
    bool trigger = false;
    bool inWorld = false;
    long changedIn = -1;        // the record keeper's epoch of its last change
    size_t changedAt = 0;       // its place in the record keeper's list of that epoch
    uint64_t mark = 0;          // the last sync that took it up
    bool shapePending = false;  // its shape fields were set since
    bool polled = false;        // its collider does not report shape changes
    btTransform localInBody = btTransform::getIdentity();

    bool mover() const { return body || capsule; }
    bool isMesh() const { return params.kind == ColliderKind::Mesh; }
    bool meshUsable() const { return isMesh() && !meshIndices.empty(); }
    bool dynamicMember() const;
    btTransform pose() const;
    // The role its Bullet object plays now.
    int currentRole() const;
    // Reads the collider's shape fields and scale and builds the Bullet shape.
    void BuildShape();

private:
    void CopyMesh();
    std::unique_ptr<btCollisionShape> MeshShape();
    void BuildHull();

public:
    static ColliderRecord* Of(const btCollisionObject* o) {
        return o->getUserIndex() >= kRoleDynamic
                   ? nullptr
                   : static_cast<ColliderRecord*>(o->getUserPointer());
    }
};

}  // namespace hw
