/*
 * Answers ray, sphere overlap and sphere cast queries against the registered colliders. A query
 * brings the records up to date, lets Bullet's tree pick candidates by their boxes, filters them
 * by layer and trigger, and then decides on the real shape. Rays and overlaps are decided by
 * ColliderGeometry, or triangle by triangle for a mesh, while SphereCast takes its hit from
 * Bullet's convex sweep. Input that fails the checks gives no hit but still reaches the log when
 * logging is on.
 */
#include "platform/physics/internal/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/internal/BulletBridge.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/RecordCallbacks.h"
#include "platform/physics/internal/RecordKeeper.h"

namespace hw {

namespace {

constexpr float kRayExtra = 0.05f;  // Bullet's ray runs past the limit; exact tests decide
// Keeps the end point of a cast finite when the caller passes an infinite distance.
constexpr float kFarAway = 1e5f;

// Works in the mesh's own space. Bullet goes on offering triangles after a hit, so the early
// return just saves the work.
struct TriangleSphereTest : btTriangleCallback {
    btVector3 centre;
    float radius = 0;
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        if (hit) return;
        Vector3 q =
            ColliderGeometry::ClosestPointOnTriangle(Hw(centre), Hw(t[0]), Hw(t[1]), Hw(t[2]));
        // A sphere that exactly touches the triangle counts as a hit.
        hit = (q - Hw(centre)).sqrMagnitude() <= radius * radius;
    }
};

// Expects `dir` already normalised: its squared length is then about 1, or 0 if there was no
// direction, and 0.5 tells the two apart. NaN fails the comparisons, a distance of 0 is allowed,
// and an infinite one passes.
bool ValidRay(Vector3 origin, Vector3 dir, float maxDistance) {
    return Finite(origin) && dir.sqrMagnitude() > 0.5f && maxDistance >= 0;
}

// A distance along a Bullet cast of `length`, to the micrometre.
double Rounded(float fraction, double length) {
    // The fraction is a float, so a wall 1 away on a cast 1.05 long can come out a hair beyond 1.
    // Rounding brings it back to 1, and a limit of 1 still accepts it.
    return std::round(double(fraction) * length * 1e6) / 1e6;
}

// Triangles can be hit from behind, so the normal is turned against the ray: with both at (0, -1,
// 0) the result is (0, 1, 0).
Vector3 Facing(Vector3 n, Vector3 dir) {
    n = n.normalized();
    return Vector3::Dot(n, dir) > 0 ? -n : n;
}

// Casts a little past the limit and then applies the limit itself: with a limit of 2 the ray runs
// 2.05, and a hit at 2.03 is refused. In that case `t` has been written although the result is
// false.
bool MeshRay(const ColliderRecord& r, Vector3 origin, Vector3 dir, double maxDistance, double& t,
             Vector3& normal) {
    if (!r.meshUsable()) return false;
    const double length = maxDistance + kRayExtra;
    const btVector3 from = Bt(origin), to = Bt(origin + dir * float(length));
    btCollisionWorld::ClosestRayResultCallback inner(from, to);
    btCollisionWorld::rayTestSingle(Translation(from), Translation(to), r.object.get(),
                                    r.shape.get(), r.object->getWorldTransform(), inner);
    if (!inner.hasHit()) return false;
    t = Rounded(inner.m_closestHitFraction, length);
    if (t > maxDistance) return false;
    normal = Facing(Hw(inner.m_hitNormalWorld), dir);
    return true;
}

// Tests the surface alone: a sphere wholly inside a closed mesh, touching no triangle, is not a
// hit.
bool MeshSphere(const ColliderRecord& r, Vector3 centre, float radius) {
    if (!r.meshUsable()) return false;
    // The cast relies on the check above, since an unusable mesh has a sphere as its shape.
    auto* mesh = static_cast<btBvhTriangleMeshShape*>(r.shape.get());
    TriangleSphereTest test;
    // The scale is already in the vertices and the pose just turns and shifts, so the radius holds
    // unchanged in mesh space.
    test.centre = r.object->getWorldTransform().inverse() * Bt(centre);
    test.radius = radius;
    const btVector3 e(radius, radius, radius);
    mesh->processAllTriangles(&test, test.centre - e, test.centre + e);
    return test.hit;
}

bool RayHit(const ColliderRecord& r, Vector3 origin, Vector3 dir, double maxDistance, double& t,
            Vector3& n) {
    return r.isMesh() ? MeshRay(r, origin, dir, maxDistance, t, n)
                      : r.geo.Raycast(origin, dir, maxDistance, t, n);
}

RaycastHit MakeHit(const ColliderRecord& r, Vector3 origin, Vector3 dir, double t, Vector3 n) {
    RaycastHit h;
    h.distance = float(t);
    h.point = origin + dir * float(t);
    h.normal = n;
    h.collider = r.collider;
    return h;
}

}  // namespace

PhysicsQueries::PhysicsQueries(BulletWorld& bullet, RecordKeeper& records)
    : bullet_(bullet), records_(records) {}

// The mask has one bit per layer: layer 3 with mask 8 gives 8 >> 3 = 1 and is accepted. The `& 31`
// keeps the shift within the 32 bits.
bool PhysicsQueries::Accepts(const ColliderRecord& r, uint32_t mask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && r.trigger) return false;
    return (mask >> (r.collider->gameObject().layer() & 31)) & 1u;
}

bool PhysicsQueries::SphereHit(const ColliderRecord& r, Vector3 centre, float radius) const {
    return r.isMesh() ? MeshSphere(r, centre, radius) : r.geo.OverlapsSphere(centre, radius);
}

// Misses are logged too, with `first` null and a default hit in the record. The log grows until
// ClearLog is called.
void PhysicsQueries::Note(QueryKind kind, Vector3 origin, Vector3 dir, float maxDistance,
                          float radius, uint32_t mask, QueryTriggers triggers, int hits,
                          const RaycastHit* first) {
    if (!logging_) return;
    QueryRecord q{kind, origin, dir, maxDistance, radius, mask, triggers, hits, {}};
    if (first) q.first = *first;
    log_.push_back(q);
}

// Bullet walks its tree along the ray; the exact tests answer for each collider met.
template <class OnHit>
void PhysicsQueries::CastRay(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask,
                             QueryTriggers triggers, OnHit onHit) {
    // The work happens in needsCollision, which Bullet calls for the candidates its tree finds.
    // Returning false skips Bullet's own ray test, so the callback's closest fraction stays at 1
    // and the ray is never shortened: RaycastAll depends on this to see the colliders behind the
    // first.
    struct Walk : btCollisionWorld::RayResultCallback {
        Vector3 origin, dir;
        double limit = 0;
        uint32_t mask = 0;
        QueryTriggers triggers = QueryTriggers::Collide;
        OnHit* onHit = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // A dynamic body's simulated shape gives null here; its colliders are in the world as
            // query-only objects and answer for themselves.
            const ColliderRecord* r =
                ColliderRecord::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!r || !Accepts(*r, mask, triggers)) return false;
            double t = 0;
            Vector3 n;
            if (RayHit(*r, origin, dir, limit, t, n)) (*onHit)(*r, t, n);
            return false;
        }
        // Not reached while needsCollision returns false, but Bullet declares it pure virtual.
        btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
    } walk;
    walk.origin = origin;
    walk.dir = dir;
    walk.limit = std::min(double(maxDistance), double(kFarAway));
    walk.mask = mask;
    walk.triggers = triggers;
    walk.onHit = &onHit;
    // The tree is walked slightly further than the limit so that float rounding at the far end
    // loses no candidate; the tests use `limit` itself.
    const float reach = float(walk.limit) + kRayExtra;
    bullet_.dynamics.rayTest(Bt(origin), Bt(origin + dir * reach), walk);
}

bool PhysicsQueries::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                             uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit) {
    records_.RefreshFresh();
    const Vector3 dir = direction.normalized();
    const ColliderRecord* best = nullptr;
    double bestT = 0;
    Vector3 bestN;
    if (ValidRay(origin, dir, maxDistance)) {
        CastRay(origin, dir, maxDistance, layerMask, triggers,
                [&](const ColliderRecord& r, double t, Vector3 n) {
                    // Candidates come in tree order, not by distance. Equal distances go to the
                    // lower serial, so at 4 and 4 serial 7 beats serial 9, whichever came first.
                    if (best && (t > bestT || (t == bestT && r.serial > best->serial))) return;
                    best = &r, bestT = t, bestN = n;
                });
    }
    RaycastHit result;
    if (best) result = MakeHit(*best, origin, dir, bestT, bestN);
    // The caller's hit is overwritten on a miss as well, with a default RaycastHit.
    if (hit) *hit = result;
    Note(QueryKind::Raycast, origin, dir, maxDistance, 0, layerMask, triggers, best ? 1 : 0,
         best ? &result : nullptr);
    return best != nullptr;
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(Vector3 origin, Vector3 direction,
                                                   float maxDistance, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    records_.RefreshFresh();
    const Vector3 dir = direction.normalized();
    std::vector<std::pair<uint64_t, RaycastHit>> found;
    if (ValidRay(origin, dir, maxDistance)) {
        CastRay(origin, dir, maxDistance, layerMask, triggers,
                [&](const ColliderRecord& r, double t, Vector3 n) {
                    // The serial travels beside the hit for the sort below.
                    found.emplace_back(r.serial, MakeHit(r, origin, dir, t, n));
                });
    }
    // Compares the float distances stored in the hits, so two that differ only in double precision
    // count as equal and fall back to the serial.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first < b.first;
    });
    std::vector<RaycastHit> out;
    for (auto& [serial, h] : found) out.push_back(h);
    Note(QueryKind::RaycastAll, origin, dir, maxDistance, 0, layerMask, triggers,
         static_cast<int>(out.size()), out.empty() ? nullptr : &out.front());
    return out;
}

// Gives colliders whose boxes meet the sphere's box, so callers still have to filter and test
// them. It refreshes the records itself. A negative or NaN radius gives an empty list; a radius of
// 0 is allowed.
std::vector<ColliderRecord*> PhysicsQueries::SphereCandidates(Vector3 centre, float radius) {
    records_.RefreshFresh();
    RecordCollector found;
    const btVector3 e(radius, radius, radius);
    if (Finite(centre) && radius >= 0)
        bullet_.broadphase.aabbTest(Bt(centre) - e, Bt(centre) + e, found);
    return std::move(found.found);
}

bool PhysicsQueries::CheckSphere(Vector3 centre, float radius, uint32_t layerMask,
                                 QueryTriggers triggers) {
    bool any = false;
    // Any hit will do, so the order of candidates does not matter and the loop stops at the first.
    for (const ColliderRecord* r : SphereCandidates(centre, radius))
        if (Accepts(*r, layerMask, triggers) && SphereHit(*r, centre, radius)) {
            any = true;
            break;
        }
    Note(QueryKind::SphereCheck, centre, {}, 0, radius, layerMask, triggers, any ? 1 : 0, nullptr);
    return any;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(Vector3 centre, float radius,
                                                     uint32_t layerMask, QueryTriggers triggers) {
    std::vector<const ColliderRecord*> hits;
    for (const ColliderRecord* r : SphereCandidates(centre, radius))
        if (Accepts(*r, layerMask, triggers) && SphereHit(*r, centre, radius)) hits.push_back(r);
    // Tree order depends on how the tree happens to be built; sorting by serial makes the result
    // repeatable.
    std::sort(hits.begin(), hits.end(), [](const ColliderRecord* a, const ColliderRecord* b) {
        return a->serial < b->serial;
    });
    std::vector<Collider*> out;
    for (const ColliderRecord* r : hits) out.push_back(r->collider);
    Note(QueryKind::SphereOverlap, centre, {}, 0, radius, layerMask, triggers,
         static_cast<int>(out.size()), nullptr);
    return out;
}

// Needs a radius above 0, unlike the overlap queries. The distance reported is how far the
// sphere's centre travels, not how far away the hit point is.
bool PhysicsQueries::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit) {
    records_.RefreshFresh();
    const Vector3 dir = direction.normalized();
    RaycastHit result;
    bool any = false;
    if (ValidRay(origin, dir, maxDistance) && radius > 0) {
        const double limit = std::min(double(maxDistance), double(kFarAway));
        const float reach = float(limit) + kRayExtra;
        const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
        // Colliders the sphere already overlaps at the start are left out, so a cast that begins
        // inside one can still find what lies beyond.
        auto accept = [&](const ColliderRecord& r) {
            return Accepts(r, layerMask, triggers) && !SphereHit(r, origin, radius);
        };
        SweepFilter<decltype(accept)> sweep(from, to, accept);
        btSphereShape sphere(radius);
        bullet_.dynamics.convexSweepTest(&sphere, Translation(from), Translation(to), sweep);
        // The fraction refers to `reach`, the length actually swept. With a limit of 3 the sweep
        // runs 3.05, and a hit at 3.02 is dropped by the next test.
        const double t = sweep.hasHit() ? Rounded(sweep.m_closestHitFraction, reach) : 0;
        if (sweep.hasHit() && t <= limit) {
            result.distance = float(t);
            result.point = Hw(sweep.m_hitPointWorld);
            result.normal = Facing(Hw(sweep.m_hitNormalWorld), dir);
            result.collider = ColliderRecord::Of(sweep.m_hitCollisionObject)->collider;
            any = true;
        }
    }
    if (hit) *hit = result;
    Note(QueryKind::SphereCast, origin, dir, maxDistance, radius, layerMask, triggers, any ? 1 : 0,
         any ? &result : nullptr);
    return any;
}

}  // namespace hw
