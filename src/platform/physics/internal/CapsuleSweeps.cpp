/*
 * Answers where a character capsule would stop along a move and which solids lie near it at a
 * given centre. Prepare hands out the capsule's refreshed geometry, while Sweep and Contacts take
 * centres from the caller, so positions can be tried without placing the capsule there. Both run
 * Bullet's own tests with the shape kept in the capsule's record and share Blocks as their filter.
 * Records are refreshed before Bullet's world is read, and a capsule without a record gives false
 * or an empty list.
 */
#include "platform/physics/internal/CapsuleSweeps.h"

#include <algorithm>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/internal/BulletBridge.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/RecordCallbacks.h"
#include "platform/physics/internal/RecordKeeper.h"

namespace hw {

namespace {

// What lies within `within` of the probe, one contact per collider (its nearest point).
struct NearContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    float within = 0;
    std::vector<CapsuleContact> found;
    std::function<bool(const ColliderRecord&)> blocks;

    // Returning false drops the collider before Bullet works out contact points. Simulated bodies
    // have no ColliderRecord behind them, so they are dropped here too.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderRecord* r =
            ColliderRecord::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return r && blocks(*r);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The limit itself is excluded and overlaps have negative distances: with `within` at
        // 0.05, a gap of 0.05 is dropped, while 0.049 and -0.01 are kept.
        if (cp.getDistance() >= within) return 0;
        const bool probeFirst = w0->getCollisionObject() == probe;
        const ColliderRecord* r =
            ColliderRecord::Of(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!r) return 0;
        // Bullet's normal points from its second object to its first.
        Vector3 n = Hw(cp.m_normalWorldOnB);
        // After this the normal points from the collider towards the probe, whichever way round
        // Bullet took the pair.
        if (!probeFirst) n = -n;
        for (CapsuleContact& c : found)
            if (c.collider == r->collider) {
                // Bullet may report several points for one collider: 0.03 followed by 0.01 leaves
                // a single entry at 0.01 with the second point's normal.
                if (cp.getDistance() < c.distance) c.normal = n, c.distance = cp.getDistance();
                return 0;
            }
        found.push_back({r->collider, n, cp.getDistance()});
        return 0;
    }
};

}  // namespace

CapsuleSweeps::CapsuleSweeps(const ProjectSettings& project, BulletWorld& bullet,
                             RecordKeeper& records)
    : project_(project), bullet_(bullet), records_(records) {}

// Family 0 means no family, so two colliders that both have 0 can still meet; equal nonzero
// families never do.
bool CapsuleSweeps::Blocks(const ColliderRecord& self, const ColliderRecord& other) const {
    return !other.trigger && &other != &self &&
           (other.family == 0 || other.family != self.family) &&
           project_.LayersCollide(self.collider->gameObject().layer(),
                                  other.collider->gameObject().layer());
}

// On false the outputs are left untouched. The half height includes the round cap: a half segment
// of 0.5 with radius 0.4 gives 0.9.
bool CapsuleSweeps::Prepare(const CharacterCapsule& capsule, Vector3& centre, float& radius,
                            float& halfHeight) {
    ColliderRecord* r = RecordKeeper::RecordOf(capsule);
    if (!r) return false;
    records_.RefreshFresh();
    records_.Refresh(*r);
    centre = r->geo.center;
    radius = r->geo.radius;
    halfHeight = r->geo.halfSegment + r->geo.radius;
    return true;
}

bool CapsuleSweeps::Sweep(const CharacterCapsule& capsule, Vector3 fromCentre, Vector3 toCentre,
                          CapsuleSweep& hit) {
    records_.RefreshFresh();
    const ColliderRecord* self = RecordKeeper::RecordOf(capsule);
    // The threshold is on the squared length, so moves shorter than 1e-7 count as no move: they
    // give no usable direction to orient the normal by.
    if (!self || (toCentre - fromCentre).sqrMagnitude() < 1e-14f) return false;
    auto accept = [&](const ColliderRecord& r) { return Blocks(*self, r); };
    const btVector3 from = Bt(fromCentre), to = Bt(toCentre);
    SweepFilter<decltype(accept)> sweep(from, to, accept);
    auto* shape = static_cast<btConvexShape*>(self->shape.get());
    // Just the two positions go in, not the record's rotation, so the capsule keeps one
    // orientation through the sweep.
    bullet_.dynamics.convexSweepTest(shape, Translation(from), Translation(to), sweep);
    if (!sweep.hasHit()) return false;
    const Vector3 move = toCentre - fromCentre;
    const ColliderRecord* other = ColliderRecord::Of(sweep.m_hitCollisionObject);
    hit.collider = other->collider;
    hit.point = Hw(sweep.m_hitPointWorld);
    Vector3 n = Hw(sweep.m_hitNormalWorld).normalized();
    // The normal has to oppose the move: for a move of (0, 0, 2), a normal of (0, 0, 1) is turned
    // into (0, 0, -1). FaceNormalAt takes this result, so it must be set first.
    hit.normal = Vector3::Dot(n, move) > 0 ? -n : n;
    hit.faceNormal = other->geo.FaceNormalAt(hit.point, hit.normal);
    // Bullet gives a fraction of the whole move: 0.25 of a move 2 long is a distance of 0.5.
    hit.distance = sweep.m_closestHitFraction * move.magnitude();
    return true;
}

std::vector<CapsuleContact> CapsuleSweeps::Contacts(const CharacterCapsule& capsule, Vector3 centre,
                                                    float within) {
    records_.RefreshFresh();
    const ColliderRecord* self = RecordKeeper::RecordOf(capsule);
    if (!self) return {};
    // The probe borrows the record's shape and is never added to the world. The capsule's own
    // object may still be found there, and Blocks rejects it by comparing records.
    btCollisionObject probe;
    probe.setCollisionShape(self->shape.get());
    probe.setWorldTransform(Translation(Bt(centre)));
    NearContacts near;
    near.probe = &probe;
    near.within = within;
    near.blocks = [&](const ColliderRecord& r) { return Blocks(*self, r); };
    // Without this threshold Bullet would not report colliders that are near but still apart.
    near.m_closestDistanceThreshold = std::max(within, 0.0f);
    bullet_.dynamics.contactTest(&probe, near);
    std::sort(
        near.found.begin(), near.found.end(),
        [](const CapsuleContact& a, const CapsuleContact& b) { return a.distance < b.distance; });
    // `found` is a member of a local, which a plain return would copy.
    return std::move(near.found);
}

void CapsuleSweeps::Moved(const CharacterCapsule& capsule) {
    records_.RefreshCapsule(capsule);
}

}  // namespace hw
