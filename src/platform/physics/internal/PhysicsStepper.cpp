#include "platform/physics/internal/PhysicsStepper.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletBridge.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/RecordCallbacks.h"
#include "platform/physics/internal/RecordKeeper.h"

namespace hw {

namespace {

constexpr float kTouch = 1e-3f;          // a contact within this counts as touching
constexpr float kStillTouching = 5e-3f;  // an existing collision lasts up to this gap
// A character capsule keeps its skin between itself and what it meets, so it touches across
// that gap; the search around a collider reaches this far for the skins of capsules.
constexpr float kSkinReach = 0.1f;

// The contact points of one pair within `limit`, normals towards `a`.
struct PointCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* a = nullptr;
    float limit = 0;
    std::vector<ContactPoint> points;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() > limit) return 0;
        // Bullet's normal points from its second object to its first.
        const bool aFirst = w0->getCollisionObject() == a;
        Vector3 n = Hw(cp.m_normalWorldOnB);
        points.push_back({Hw(aFirst ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB()),
                          aFirst ? n : -n, cp.getDistance()});
        return 0;
    }
};

float SkinOf(const ColliderRecord& r) {
    const bool capsule = r.capsule && static_cast<const Collider*>(r.capsule) == r.collider;
    return capsule ? std::max(r.capsule->skinWidth, 0.0f) : 0.0f;
}

// A mesh on a dynamic body touches with the hull it is simulated with.
btCollisionObject* ContactObject(ColliderRecord& r, btCollisionObject& probe) {
    if (!r.hull || !r.dynamicMember()) return r.object.get();
    probe.setCollisionShape(r.hull.get());
    probe.setWorldTransform(r.object->getWorldTransform());
    return &probe;
}

Vector3 VelocityOf(const ColliderRecord& r) {
    if (r.body)
        return r.body->dynamic() ? r.body->velocityBefore : Hw(r.object->getLinearVelocity());
    if (r.capsule) return r.capsule->velocity();
    return {};
}

}  // namespace

PhysicsStepper::PhysicsStepper(const ProjectSettings& project, BulletWorld& bullet,
                               RecordKeeper& records, ContactTracker& tracker)
    : project_(project), bullet_(bullet), records_(records), tracker_(tracker) {}

void PhysicsStepper::Step(float dt) {
    records_.Sync(false);
    const bool moving = ApplyDrag(dt);
    // With every body asleep and nothing kinematic, Bullet's step would only look at them all.
    if (moving || records_.anyKinematic()) bullet_.dynamics.stepSimulation(dt, 0);
    records_.WriteBack();
    std::vector<ContactTracker::Touch> touches;
    CollectTouches(touches);
    // A pair neither of whose colliders changed since the last step still touches as it did:
    // resting bodies cost nothing.
    std::vector<const Collider*> changed;
    changed.reserve(records_.changed().size());
    for (const ColliderRecord* r : records_.changed()) changed.push_back(r->collider);
    records_.NextEpoch();
    ++steps_;
    tracker_.Update(std::move(touches), changed);
}

bool PhysicsStepper::ApplyDrag(float dt) {
    const std::vector<BodyRecord*>& moving = records_.MovingBodies();
    for (BodyRecord* b : moving) {
        btRigidBody& s = *b->sim;
        b->velocityBefore = Hw(s.getLinearVelocity());
        const float rb = b->rb->drag, ra = b->rb->angularDrag;
        if (rb > 0) s.setLinearVelocity(s.getLinearVelocity() / (1.0f + dt * rb));
        if (ra > 0) s.setAngularVelocity(s.getAngularVelocity() / (1.0f + dt * ra));
    }
    return !moving.empty();
}

// Only pairs with a collider that changed since the last step are examined: a moving
// collider against everything around it, a changed static one against the resting movers
// around it (it does not pair with other static ones, and the moving ones see it themselves).
void PhysicsStepper::CollectTouches(std::vector<ContactTracker::Touch>& out) {
    for (ColliderRecord* r : records_.changed())
        if (r->inWorld) TouchesOf(*r, out);
}

void PhysicsStepper::TouchesOf(ColliderRecord& r, std::vector<ContactTracker::Touch>& out) {
    btVector3 lo, hi;
    r.object->getCollisionShape()->getAabb(r.object->getWorldTransform(), lo, hi);
    const float reach = kStillTouching + std::max(kSkinReach, SkinOf(r));
    const btVector3 pad(reach, reach, reach);
    RecordCollector found;
    bullet_.broadphase.aabbTest(lo - pad, hi + pad, found);
    for (ColliderRecord* c : found.found) {
        if (c == &r) continue;
        if (r.mover()) {
            // Two changed movers: the older one examines their pair.
            if (c->mover() && records_.Changed(*c) && c->serial < r.serial) continue;
            Examine(r, *c, out);
        } else if (c->mover() && !records_.Changed(*c)) {
            Examine(*c, r, out);
        }
    }
}

// The pair of a moving collider `m` and another, if they may touch, with its contact points.
void PhysicsStepper::Examine(ColliderRecord& m, ColliderRecord& c,
                             std::vector<ContactTracker::Touch>& out) {
    if (c.family != 0 && c.family == m.family) return;
    const bool trigger = m.trigger || c.trigger;
    if (!trigger && !(m.dynamicMember() || c.dynamicMember() || c.mover())) return;
    if (!project_.LayersCollide(m.collider->gameObject().layer(), c.collider->gameObject().layer()))
        return;
    ColliderRecord* a = m.serial < c.serial ? &m : &c;
    ColliderRecord* b = a == &m ? &c : &m;
    const float limit =
        trigger ? kTouch
                : (tracker_.Touching(*a->collider, *b->collider) ? kStillTouching : kTouch) +
                      SkinOf(*a) + SkinOf(*b);
    btCollisionObject probeA, probeB;
    btCollisionObject* objectA = ContactObject(*a, probeA);
    btCollisionObject* objectB = ContactObject(*b, probeB);
    PointCollector points;
    points.a = objectA;
    points.limit = limit;
    points.m_closestDistanceThreshold = limit;
    bullet_.dynamics.contactPairTest(objectA, objectB, points);
    if (points.points.empty()) return;
    out.push_back({a->collider, b->collider, trigger, VelocityOf(*a), VelocityOf(*b),
                   std::move(points.points)});
}

}  // namespace hw
