/*
 * Declares the five queries of the physics world, which share one filter and, with logging on,
 * each add one QueryRecord whether or not they hit.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace hw {

class RecordKeeper;
struct BulletWorld;
struct ColliderRecord;

// Rays and spheres against the colliders: Bullet's tree finds the candidates, exact tests in
// double precision decide, so that distance limits hold to well under a millimetre.
class PhysicsQueries {
public:
    PhysicsQueries(BulletWorld& bullet, RecordKeeper& records);

    // `hit` may be null; otherwise it is written on a miss too.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 QueryTriggers triggers, RaycastHit* hit);
    // At most one hit per collider, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggers triggers);
    bool CheckSphere(Vector3 centre, float radius, uint32_t layerMask, QueryTriggers triggers);
    // Ordered by the colliders' serial, not by distance.
    std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, uint32_t layerMask,
                                         QueryTriggers triggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit);

    void SetLogging(bool on) { logging_ = on; }
    // A reference to the live log: later queries add to it and ClearLog empties it.
    const std::vector<QueryRecord>& log() const { return log_; }
    void ClearLog() { log_.clear(); }

private:
    // Static because the callback inside CastRay calls it without a PhysicsQueries at hand.
    static bool Accepts(const ColliderRecord& r, uint32_t mask, QueryTriggers triggers);
    bool SphereHit(const ColliderRecord& r, Vector3 centre, float radius) const;
    std::vector<ColliderRecord*> SphereCandidates(Vector3 centre, float radius);
    // Defined in the .cpp, so it can be instantiated there alone.
    template <class OnHit>
    void CastRay(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask,
                 QueryTriggers triggers, OnHit onHit);
    void Note(QueryKind kind, Vector3 origin, Vector3 dir, float maxDistance, float radius,
              uint32_t mask, QueryTriggers triggers, int hits, const RaycastHit* first);

    // Both are borrowed and must outlive this object.
    BulletWorld& bullet_;
    RecordKeeper& records_;
    bool logging_ = false;
    std::vector<QueryRecord> log_;
};

}  // namespace hw
