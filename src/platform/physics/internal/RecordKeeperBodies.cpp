// RecordKeeper's rigid bodies: building them in Bullet, following their transforms, and the
// bodies that can move in a step.
#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletBridge.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/RecordKeeper.h"
#include "platform/physics/internal/RecordOrder.h"

namespace hw {

namespace {

// Bullet tells a body's motion state after each step that moved it: so the bodies awake are
// known without a look at every body.
struct AwakeNote : btMotionState {
    BodyRecord* body = nullptr;
    std::vector<BodyRecord*>* awake = nullptr;
    void getWorldTransform(btTransform& pose) const override {
        pose = body->sim->getWorldTransform();
    }
    void setWorldTransform(const btTransform&) override { awake->push_back(body); }
};

}  // namespace

// A kinematic body moves by its transform only; made dynamic again it starts still.
void RecordKeeper::MakeKinematic(BodyRecord& b) {
    b.rb->velocity_ = {};
    b.rb->angularVelocity_ = {};
    b.sim.reset();
    b.compound.reset();
    for (ColliderRecord* m : b.members) Place(*m);
}

// The body's shape: its solid colliders, or a placeholder that meets nothing.
btCollisionShape* RecordKeeper::BuildCompound(BodyRecord& b) {
    const btTransform bodyPose = Pose(b.transform->position(), b.transform->rotation());
    b.compound = std::make_unique<btCompoundShape>();
    for (ColliderRecord* m : b.members) {
        if (m->trigger) continue;
        if (m->isMesh() && !m->hull) {
            Log::Diag("physics: mesh collider on " + m->collider->gameObject().path() +
                      " has no triangles; its rigid body leaves it out");
            continue;
        }
        m->localInBody = bodyPose.inverse() * m->pose();
        b.compound->addChildShape(
            m->localInBody,
            m->hull ? static_cast<btCollisionShape*>(m->hull.get()) : m->shape.get());
    }
    if (b.compound->getNumChildShapes() > 0) return b.compound.get();
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    return b.placeholder.get();
}

void RecordKeeper::RebuildBody(BodyRecord& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    if (b.inWorld) {
        bullet_.dynamics.removeRigidBody(b.sim.get());
        b.inWorld = false;
    }
    b.layer = rb.gameObject().layer();
    // A capsule on the same object moves it; the body only follows.
    const bool driven = rb.GetComponent<CharacterCapsule>() != nullptr;
    if (rb.isKinematic() || driven) return MakeKinematic(b);
    const btTransform bodyPose = Pose(b.transform->position(), b.transform->rotation());
    btCollisionShape* shape = BuildCompound(b);
    const bool solid = shape == b.compound.get();
    const float mass = std::max(rb.mass(), 1e-6f);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    if (!b.sim) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = bodyPose;
        b.sim = std::make_unique<btRigidBody>(info);
        auto note = std::make_unique<AwakeNote>();
        note->body = &b;
        note->awake = &awake_;
        b.sim->setMotionState(note.get());
        b.motion = std::move(note);
        b.sim->setLinearVelocity(Bt(rb.velocity_));
        b.sim->setAngularVelocity(Bt(rb.angularVelocity_));
    } else {
        b.sim->setCollisionShape(shape);
        b.sim->setMassProps(mass, inertia);
        b.sim->setWorldTransform(bodyPose);
    }
    btRigidBody& s = *b.sim;
    s.setDamping(0, 0);
    s.setSleepingThresholds(0.05f, 0.05f);
    s.setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
    s.setFlags(rb.useGravity() ? (s.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                               : (s.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    s.setUserPointer(&b);
    s.setUserIndex(solid ? kRoleDynamic : kRoleBodyIdle);
    s.setUserIndex2(b.family);
    s.setUserIndex3(b.layer);
    bullet_.AddBody(s, 1, -1);
    s.setGravity(rb.useGravity() ? Bt(gravity_) : btVector3(0, 0, 0));
    s.updateInertiaTensor();
    Wake(b);
    b.inWorld = true;
    b.version = b.transform->version();
    for (ColliderRecord* m : b.members) Place(*m);
}

void RecordKeeper::RefreshBody(BodyRecord& b) {
    if (b.rb->gameObject().layer() != b.layer) MarkDirty(b);
    if (b.dirty) {
        RebuildBody(b);
        return;
    }
    if (!b.sim) return;
    const uint64_t v = b.transform->version();
    if (v == b.version) return;
    // Moved by its transform: teleport, keeping the velocity.
    const btTransform pose = Pose(b.transform->position(), b.transform->rotation());
    b.sim->setWorldTransform(pose);
    b.sim->setInterpolationWorldTransform(pose);
    Wake(b);
    if (b.inWorld) bullet_.dynamics.updateSingleAabb(b.sim.get());
    b.version = v;
}

void RecordKeeper::MarkDirty(BodyRecord& b) {
    if (!b.dirty) dirtyBodies_.push_back(&b);
    b.dirty = true;
}

// In creation order, as a walk over every body would go.
void RecordKeeper::RebuildDirtyBodies() {
    if (dirtyBodies_.empty()) return;
    std::vector<BodyRecord*> dirty;
    dirty.swap(dirtyBodies_);
    std::sort(dirty.begin(), dirty.end(), BySerial<BodyRecord>);
    for (BodyRecord* b : dirty)
        if (b->dirty) RebuildBody(*b);
}

void RecordKeeper::Wake(BodyRecord& b) {
    b.sim->activate(true);
    woken_.push_back(&b);
}

// Sleeping bodies stand still: only the bodies awake after the last step or woken since
// can move in the next.
const std::vector<BodyRecord*>& RecordKeeper::MovingBodies() {
    for (BodyRecord* b : moving_) b->velocityBefore = {};
    moving_.clear();
    moving_.swap(awake_);
    moving_.insert(moving_.end(), woken_.begin(), woken_.end());
    woken_.clear();
    std::erase_if(moving_, [](const BodyRecord* b) { return !b->sim || !b->sim->isActive(); });
    SortUnique(moving_);
    return moving_;
}

void RecordKeeper::WriteBack() {
    SortUnique(awake_);
    for (BodyRecord* b : awake_) {
        if (!b->sim || !b->sim->isActive()) continue;
        const btTransform& pose = b->sim->getWorldTransform();
        b->transform->SetPositionAndRotation(Hw(pose.getOrigin()), Hw(pose.getRotation()));
        b->version = b->transform->version();
        for (ColliderRecord* m : b->members) Refresh(*m);
    }
}

}  // namespace hw
