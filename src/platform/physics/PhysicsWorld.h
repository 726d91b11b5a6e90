#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/WorldModule.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace hw {

class CharacterCapsule;
class Collider;
struct BulletWorld;

// Whether trigger colliders count for a query (by default they do).
enum class QueryTriggers { Collide, Ignore };

enum class QueryKind { Raycast, RaycastAll, SphereCheck, SphereOverlap, SphereCast };

// One query as the physics world saw it, kept while query logging is on (for tests).
struct QueryRecord {
    QueryKind kind = QueryKind::Raycast;
    Vector3 origin;
    Vector3 direction;
    float maxDistance = 0;
    float radius = 0;
    uint32_t layerMask = 0;
    QueryTriggers triggers = QueryTriggers::Collide;
    int hits = 0;
    RaycastHit first;  // the closest hit of casts
};

// A static box collider placed in the world, for readers that take boxes as solids.
struct StaticBox {
    Vector3 center;
    Vector3 halfExtents;
    Quaternion rotation;
    const Collider* owner = nullptr;
};

// Two colliders that touch (a collision) or overlap (with a trigger) after the last step.
struct ContactPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
};

// A sweep of a character capsule, for its collide-and-slide.
struct CapsuleSweep {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;  // of the contact, towards the capsule
    // Of the face touched; differs from `normal` on a box's edge (the edge of a step: its
    // top face).
    Vector3 faceNormal;
    float distance = 0;
};

struct CapsuleContact {
    Collider* collider = nullptr;
    Vector3 normal;      // direction that takes the capsule away
    float distance = 0;  // negative while they overlap
};

// The physics of one World (Bullet underneath). Colliders and bodies register themselves;
// transforms are read at the start of each frame and of each physics step, shape fields
// (size, radius, height...) at the start of each frame (both also on SyncTransforms, and a
// new collider's at its first query). The simulation runs in the PhysicsStep hook; trigger
// and collision notifications follow each step.
class PhysicsWorld : public WorldModule {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    int order() const override { return -100; }
    void BeginFrame() override;
    void PhysicsStep() override;
    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    void WorldEnding() override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    // Takes up transform, shape and layer changes now rather than at the next frame or step.
    void SyncTransforms();

    // --- queries; distances are in metres from the origin, rounded to the micrometre
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 QueryTriggers triggers, RaycastHit* hit);
    // Every collider on the ray (one hit each), nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggers triggers);
    bool CheckSphere(Vector3 centre, float radius, uint32_t layerMask, QueryTriggers triggers);
    // Colliders touching the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, uint32_t layerMask,
                                         QueryTriggers triggers);
    // Colliders that already overlap the sphere where it starts are not reported.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit);

    // --- the character capsule's sweeps: solid colliders on layers that collide with its
    // own, its own object and everything that moves with it left out
    bool SweepCapsule(const CharacterCapsule& capsule, Vector3 fromCentre, Vector3 toCentre,
                      CapsuleSweep& hit);
    // What lies closer than `within` to the capsule placed at `centre`, nearest first.
    std::vector<CapsuleContact> CapsuleContacts(const CharacterCapsule& capsule, Vector3 centre,
                                                float within);
    // Takes up the capsule's transform and size; gives its world centre, radius and half
    // height. False while the capsule is not in the world.
    bool PrepareCapsule(const CharacterCapsule& capsule, Vector3& centre, float& radius,
                        float& halfHeight);
    // Its transform moved: bring it and the colliders that move with it up to date.
    void CapsuleMoved(const CharacterCapsule& capsule);

    // World-space triangles of the static solid colliders on `layerMask` (no body, not
    // moving with a capsule), appended to `vertices` / `indices` (three per triangle, wound
    // so that cross(b - a, c - a) points out of the solid). With `markedStaticOnly`, only
    // colliders whose object is marked static count (what may move later stays out);
    // `owners`, when given, gets the collider of each appended triangle. With `boxes`, box
    // colliders are appended there instead of as triangles.
    void CollectStaticTriangles(uint32_t layerMask, std::vector<Vector3>& vertices,
                                std::vector<int>& indices, bool markedStaticOnly = false,
                                std::vector<const Collider*>* owners = nullptr,
                                std::vector<StaticBox>* boxes = nullptr);

    // --- inspection (tests, tools)
    int colliderCount() const;
    int bodyCount() const;
    long stepCount() const;
    bool IsRegistered(const Collider& collider) const;
    std::vector<ContactPair> contactPairs() const;
    void SetQueryLogging(bool on);
    const std::vector<QueryRecord>& queryLog() const;
    void ClearQueryLog();

    // --- called by the components
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void ColliderTriggerChanged(Collider& collider);
    void ColliderShapeChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    Rigidbody* BodyOf(const Collider& collider) const;
    Vector3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, Vector3 v, bool angular);
    void ApplyForce(Rigidbody& body, Vector3 force, const Vector3* atPoint, ForceMode mode);
    void ApplyTorque(Rigidbody& body, Vector3 torque, ForceMode mode);
    void TeleportBody(Rigidbody& body);
    bool BodySleeping(const Rigidbody& body) const;
    void SetBodySleeping(Rigidbody& body, bool sleeping);

private:
    friend struct BulletWorld;  // the module's own files and the benchmarks reach Bullet
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hw
