/*
 * Ties one World's physics together: a Bullet world, the records that link colliders and bodies to
 * it, the queries and capsule sweeps that read both, the stepper, and the contact tracker. Most
 * methods forward to one of these parts; the ones with logic of their own keep the tracker and the
 * records in step, or translate body motion into Bullet calls. Body calls first look up the body's
 * record and its simulated body, and either may be absent. Frames begin with a sync of the
 * records, and each physics step advances by the World's fixed time step.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletBridge.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/CapsuleSweeps.h"
#include "platform/physics/internal/PhysicsQueries.h"
#include "platform/physics/internal/PhysicsStepper.h"
#include "platform/physics/internal/RecordKeeper.h"

namespace hw {

// Members in the order they depend on each other: the Bullet world outlives the records
// that put objects into it.
struct PhysicsWorld::Impl {
    BulletWorld bullet;
    ContactTracker tracker;
    RecordKeeper records;
    PhysicsQueries queries;
    CapsuleSweeps sweeps;
    PhysicsStepper stepper;

    // Members are built in declaration order, and each later part is handed references to earlier
    // ones, so reordering them would pass on parts not yet constructed.
    explicit Impl(World& world)
        : bullet(world.project()),
          records(world, bullet),
          queries(bullet, records),
          sweeps(world.project(), bullet, records),
          stepper(world.project(), bullet, records, tracker) {}
};

// Defined here because Impl is a complete type only in this file.
BulletWorld& BulletWorld::Of(PhysicsWorld& physics) {
    return physics.impl_->bullet;
}

// ------------------------------------------------------------------ module

HW_EAGER_MODULE(PhysicsWorld);

PhysicsWorld::PhysicsWorld(World& world)
    : WorldModule(world), impl_(std::make_unique<Impl>(world)) {}

// Defaulted here and not in the header, since unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::BeginFrame() {
    impl_->records.Sync();
}

void PhysicsWorld::PhysicsStep() {
    impl_->stepper.Step(world().time().fixedDeltaTime());
}

// Lifts the suppression set by SceneUnloading, so pairs that end from now on send exits again.
void PhysicsWorld::SceneLoaded(Scene&) {
    impl_->tracker.SetSuppressed(false);
}

// Pairs that end during the unload are still removed from the tracker, but queue no exits. This
// lasts until SceneLoaded.
void PhysicsWorld::SceneUnloading(Scene&) {
    impl_->tracker.SetSuppressed(true);
}

// Quitting is not leaving: no exits for the pairs the teardown ends.
void PhysicsWorld::WorldEnding() {
    impl_->tracker.SetSuppressed(true);
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->records.gravity();
}

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->records.SetGravity(g);
}

void PhysicsWorld::SyncTransforms() {
    impl_->records.Sync();
}

// ------------------------------------------------------------------ registration

void PhysicsWorld::AddCollider(Collider& collider) {
    impl_->records.AddCollider(collider);
}

// Ending the pairs only queues their exits; they go out with the next tracker update, or from
// ColliderDestroyed if that comes first. A collider without a record is left alone.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!impl_->records.Has(collider)) return;
    impl_->tracker.EndPairsOf(collider);
    impl_->records.RemoveCollider(collider);
}

// Sends only exits that are already queued, so RemoveCollider has to come first, and the collider
// must still be alive for its handlers to receive it.
void PhysicsWorld::ColliderDestroyed(Collider& collider) {
    impl_->tracker.FlushExitsOf(collider);
}

// Existing pairs end under their old kind, so a trigger's pairs get trigger exits. If the two
// still touch at a later step, they enter again under the new kind.
void PhysicsWorld::ColliderTriggerChanged(Collider& collider) {
    if (!impl_->records.Has(collider)) return;
    impl_->tracker.EndPairsOf(collider);
    impl_->records.TriggerChanged(collider);
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
    impl_->records.ShapeChanged(collider);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    impl_->records.AddBody(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    impl_->records.RemoveBody(body);
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    impl_->records.BodyChanged(body);
}

// Null both for a collider without a record and for one whose record has no body.
Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
    const ColliderRecord* r = impl_->records.Find(collider);
    return r && r->body ? r->body->rb : nullptr;
}

// ------------------------------------------------------------------ body motion

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) const {
    // A simulated body answers with Bullet's live velocity; otherwise the value stored on the
    // Rigidbody is returned.
    BodyRecord* b = RecordKeeper::RecordOf(body);
    if (b && b->sim)
        return Hw(angular ? b->sim->getAngularVelocity() : b->sim->getLinearVelocity());
    return angular ? body.angularVelocity_ : body.velocity_;
}

// The stored value is written first and in every case, so a body without a simulated counterpart
// keeps it and BodyVelocity can return it.
void PhysicsWorld::SetBodyVelocity(Rigidbody& body, Vector3 v, bool angular) {
    (angular ? body.angularVelocity_ : body.velocity_) = v;
    BodyRecord* b = RecordKeeper::RecordOf(body);
    if (!b || !b->sim) return;
    if (angular)
        b->sim->setAngularVelocity(Bt(v));
    else
        b->sim->setLinearVelocity(Bt(v));
    // Bullet does not move a sleeping body, so without the wake the new velocity would have no
    // effect until something else woke it.
    impl_->records.Wake(*b);
}

void PhysicsWorld::ApplyForce(Rigidbody& body, Vector3 force, const Vector3* atPoint,
                              ForceMode mode) {
    BodyRecord* b = RecordKeeper::RecordOf(body);
    // A force on a body that isn't simulated is dropped, not saved for later.
    if (!b || !b->sim) return;
    btRigidBody& s = *b->sim;
    // Keeps the factor above zero, so a massless setting doesn't wipe out the two modes that scale
    // by mass.
    const float mass = std::max(body.mass(), 1e-6f);
    btVector3 f = Bt(force);
    // Bullet divides by mass, so these modes multiply by it first to cancel that out. At mass 4, a
    // VelocityChange of 3 becomes an impulse of 12, which adds 3 to the speed.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
    // Continuous modes add to the force Bullet integrates over the step; the others change the
    // velocity at once.
    const bool continuous = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    if (atPoint) {
        // Bullet wants the offset from the centre of mass, not a world point: a push at (2, 1, 0)
        // on a body centred at (2, 0, 0) gives (0, 1, 0).
        const btVector3 rel = Bt(*atPoint) - s.getCenterOfMassPosition();
        if (continuous)
            s.applyForce(f, rel);
        else
            s.applyImpulse(f, rel);
    } else if (continuous) {
        s.applyCentralForce(f);
    } else {
        s.applyCentralImpulse(f);
    }
    impl_->records.Wake(*b);
}

void PhysicsWorld::ApplyTorque(Rigidbody& body, Vector3 torque, ForceMode mode) {
    BodyRecord* b = RecordKeeper::RecordOf(body);
    if (!b || !b->sim) return;
    btRigidBody& s = *b->sim;
    const btVector3 t = Bt(torque);
    switch (mode) {
        case ForceMode::Force:
            s.applyTorque(t);
            break;
        case ForceMode::Impulse:
            s.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // The last two modes add to the angular velocity directly, so the body's inertia plays
            // no part.
            s.setAngularVelocity(s.getAngularVelocity() + t);
            break;
        case ForceMode::Acceleration:
            // One fixed step's worth is added per call: 10 rad/s² with a 0.02 s step adds 0.2
            // rad/s. Calling it once per step therefore gives a steady acceleration.
            s.setAngularVelocity(s.getAngularVelocity() + t * world().time().fixedDeltaTime());
            break;
    }
    impl_->records.Wake(*b);
}

// Refreshes just this body's record and then those of its member colliders, instead of syncing the
// whole world.
void PhysicsWorld::TeleportBody(Rigidbody& body) {
    BodyRecord* b = RecordKeeper::RecordOf(body);
    if (!b) return;
    impl_->records.RefreshBody(*b);
    for (ColliderRecord* m : b->members) impl_->records.Refresh(*m);
}

// A body that isn't simulated is reported as awake.
bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    BodyRecord* b = RecordKeeper::RecordOf(body);
    return b && b->sim && !b->sim->isActive();
}

void PhysicsWorld::SetBodySleeping(Rigidbody& body, bool sleeping) {
    BodyRecord* b = RecordKeeper::RecordOf(body);
    if (!b || !b->sim) return;
    if (sleeping) {
        // Both velocities are cleared first; otherwise the body would resume its old motion when
        // woken.
        b->sim->setLinearVelocity(btVector3(0, 0, 0));
        b->sim->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet ignores this call for a body whose state is DISABLE_DEACTIVATION or
        // DISABLE_SIMULATION.
        b->sim->setActivationState(ISLAND_SLEEPING);
    } else {
        impl_->records.Wake(*b);
    }
}

// ------------------------------------------------------------------ queries

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers, RaycastHit* hit) {
    // `hit` may be null when the caller only needs to know whether something was struck.
    return impl_->queries.Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    return impl_->queries.RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::CheckSphere(Vector3 centre, float radius, uint32_t layerMask,
                               QueryTriggers triggers) {
    return impl_->queries.CheckSphere(centre, radius, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    return impl_->queries.OverlapSphere(centre, radius, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit) {
    return impl_->queries.SphereCast(origin, radius, direction, maxDistance, layerMask, triggers,
                                     hit);
}

// ------------------------------------------------------------------ the character capsule

bool PhysicsWorld::PrepareCapsule(const CharacterCapsule& capsule, Vector3& centre, float& radius,
                                  float& halfHeight) {
    // The capsule calls go to CapsuleSweeps, which works on the same Bullet world and records as
    // the ordinary queries, so colliders are registered once for both.
    return impl_->sweeps.Prepare(capsule, centre, radius, halfHeight);
}

bool PhysicsWorld::SweepCapsule(const CharacterCapsule& capsule, Vector3 fromCentre,
                                Vector3 toCentre, CapsuleSweep& hit) {
    return impl_->sweeps.Sweep(capsule, fromCentre, toCentre, hit);
}

std::vector<CapsuleContact> PhysicsWorld::CapsuleContacts(const CharacterCapsule& capsule,
                                                          Vector3 centre, float within) {
    return impl_->sweeps.Contacts(capsule, centre, within);
}

void PhysicsWorld::CapsuleMoved(const CharacterCapsule& capsule) {
    impl_->sweeps.Moved(capsule);
}

// ------------------------------------------------------------------ level geometry

void PhysicsWorld::CollectStaticTriangles(uint32_t layerMask, std::vector<Vector3>& vertices,
                                          std::vector<int>& indices, bool markedStaticOnly,
                                          std::vector<const Collider*>* owners,
                                          std::vector<StaticBox>* boxes) {
    // Brings the records up to date first, because the loop reads placed geometry from them and
    // not from the transforms.
    impl_->records.Sync();
    for (const ColliderRecord* r : impl_->records.colliders()) {
        // Triggers, and colliders whose record has a mover, are not level geometry.
        if (r->mover() || r->trigger) continue;
        if (markedStaticOnly && !r->collider->gameObject().isStatic()) continue;
        // Masking with 31 keeps the shift within the 32 bits, since a larger shift is undefined.
        // Layer 3 passes a mask of 8, and so would layer 35.
        if (!((layerMask >> (r->collider->gameObject().layer() & 31)) & 1u)) continue;
        // When the caller asks for boxes, they are returned whole: they add no triangles and get
        // no entry in `owners`, as each carries its own collider.
        if (boxes && r->geo.kind == ColliderKind::Box) {
            boxes->push_back({r->geo.center, r->geo.halfExtents, r->geo.rotation, r->collider});
            continue;
        }
        r->geo.AppendTriangles(vertices, indices);
        // Keeps one owner per triangle, and resize fills only the new slots. If the indices grow
        // from 36 to 72, owners goes from 12 to 24 and the last 12 name this collider. On entry
        // `owners` must already match `indices`, or earlier triangles would be credited to the
        // first collider added.
        if (owners) owners->resize(indices.size() / 3, r->collider);
    }
}

// ------------------------------------------------------------------ inspection

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->records.colliders().size());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->records.bodies().size());
}
long PhysicsWorld::stepCount() const {
    return impl_->stepper.stepCount();
}

bool PhysicsWorld::IsRegistered(const Collider& collider) const {
    return impl_->records.Has(collider);
}

std::vector<ContactPair> PhysicsWorld::contactPairs() const {
    // Shows the tracker's pairs as they stand now: those of the last update, less the ones ended
    // since.
    return impl_->tracker.pairs();
}

void PhysicsWorld::SetQueryLogging(bool on) {
    impl_->queries.SetLogging(on);
}
const std::vector<QueryRecord>& PhysicsWorld::queryLog() const {
    return impl_->queries.log();
}
void PhysicsWorld::ClearQueryLog() {
    impl_->queries.ClearLog();
}

}  // namespace hw
