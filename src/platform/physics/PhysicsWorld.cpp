#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"

namespace hw {

namespace {

// What a Bullet object is to us (its user index). The user pointer leads to a Rec, or to
// a BodyRec for kRoleDynamic; user index 2 is the family (0: none), 3 the layer.
constexpr int kRoleStatic = 0;     // a solid collider that does not move by itself
constexpr int kRoleKinematic = 1;  // a solid collider moved by its transform (body or capsule)
constexpr int kRoleQueryOnly = 2;  // triggers and the colliders of dynamic bodies
constexpr int kRoleDynamic = 3;    // the simulated shape of a dynamic body
constexpr int kRoleBodyIdle = 4;   // a dynamic body without a solid collider: meets nothing

constexpr float kTouch = 1e-3f;          // a contact within this counts as touching
constexpr float kStillTouching = 5e-3f;  // an existing collision lasts up to this gap
constexpr float kRayExtra = 0.05f;       // Bullet's ray runs past the limit; exact tests decide
constexpr float kFarAway = 1e5f;

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 Hw(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion Hw(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(Bt(q.normalized()), Bt(p));
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct BodyRec;

struct Rec {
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
    std::unique_ptr<btRigidBody> object;
    uint64_t version = 0;
    BodyRec* body = nullptr;
    const CharacterCapsule* capsule = nullptr;
    int family = 0;
    int placedFamily = 0;  // the family the Bullet object was put in the world with
    int role = kRoleStatic;
    int layer = 0;
    bool trigger = false;
    bool inWorld = false;
    btTransform localInBody = btTransform::getIdentity();

    bool mover() const { return body || capsule; }
    bool isMesh() const { return params.kind == ColliderKind::Mesh; }
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    uint64_t serial = 0;
    Transform* transform = nullptr;
    int family = 0;
    int layer = 0;
    std::unique_ptr<btRigidBody> sim;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::vector<Rec*> members;
    uint64_t version = 0;
    bool dirty = true;
    bool inWorld = false;
    Vector3 velocityBefore;  // at the start of the current step

    bool dynamic() const { return sim != nullptr; }
};

Rec* RecOf(const btCollisionObject* o) {
    return o->getUserIndex() >= kRoleDynamic ? nullptr : static_cast<Rec*>(o->getUserPointer());
}

// Only the simulated bodies meet in Bullet's own pipeline: a dynamic body and anything
// solid it may hit, on layers that collide, not of the same family.
struct PairFilter : btOverlapFilterCallback {
    const ProjectSettings* project = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int r0 = o0->getUserIndex(), r1 = o1->getUserIndex();
        if (r0 == kRoleQueryOnly || r1 == kRoleQueryOnly || r0 == kRoleBodyIdle ||
            r1 == kRoleBodyIdle)
            return false;
        if (r0 != kRoleDynamic && r1 != kRoleDynamic) return false;
        const int f0 = o0->getUserIndex2(), f1 = o1->getUserIndex2();
        if (f0 != 0 && f0 == f1) return false;
        return project->LayersCollide(o0->getUserIndex3(), o1->getUserIndex3());
    }
};

struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() < kRoleDynamic) found.push_back(o);
        return true;
    }
};

struct TriangleSphereTest : btTriangleCallback {
    btVector3 centre;
    float radius = 0;
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        if (hit) return;
        Vector3 q =
            ColliderGeometry::ClosestPointOnTriangle(Hw(centre), Hw(t[0]), Hw(t[1]), Hw(t[2]));
        hit = (q - Hw(centre)).sqrMagnitude() <= radius * radius;
    }
};

// Small pools: every World has a physics world, most hold a handful of contacts.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    World& world;
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::unordered_map<const Collider*, std::unique_ptr<Rec>> recs;
    std::vector<Rec*> ordered;  // by creation serial
    // Registered since the last sync: code often sets a new collider's fields right after
    // adding it, and queries in the same frame should see them.
    std::vector<Rec*> fresh;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRec>> bodies;
    std::vector<BodyRec*> bodyList;  // by creation serial
    std::unordered_map<const void*, int> families;
    int nextFamily = 1;
    ContactTracker tracker;
    long steps = 0;
    bool logging = false;
    std::vector<QueryRecord> queryLog;
    Vector3 gravity{0, -9.81f, 0};

    explicit Impl(World& w) : world(w) {
        filter.project = &world.project();
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setGravity(Bt(gravity));
        // Static colliders keep their boxes; the ones that move are updated by hand.
        dynamics.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (BodyRec* b : bodyList)
            if (b->inWorld) dynamics.removeRigidBody(b->sim.get());
        for (Rec* r : ordered)
            if (r->inWorld) dynamics.removeRigidBody(r->object.get());
    }

    int FamilyOf(const void* owner) {
        auto [it, added] = families.try_emplace(owner, nextFamily);
        if (added) ++nextFamily;
        return it->second;
    }

    bool Accepts(const Rec* r, uint32_t mask, QueryTriggers triggers) const {
        if (triggers == QueryTriggers::Ignore && r->trigger) return false;
        return (mask >> (r->collider->gameObject().layer() & 31)) & 1u;
    }

    // --- records

    template <class T>
    static void InsertOrdered(std::vector<T*>& list, T* item) {
        list.insert(std::upper_bound(list.begin(), list.end(), item,
                                     [](T* a, T* b) { return a->serial < b->serial; }),
                    item);
    }

    void BuildShape(Rec& r) {
        r.params = r.collider->shape();
        r.scale = r.transform->lossyScale();
        r.geo = ColliderGeometry::From(r.params, r.transform->position(), r.transform->rotation(),
                                       r.scale);
        const ColliderGeometry& g = r.geo;
        std::unique_ptr<btCollisionShape> shape;
        r.meshArray.reset();
        switch (g.kind) {
            case ColliderKind::Box: {
                auto box = std::make_unique<btBoxShape>(Bt(g.halfExtents));
                // Thin margins keep edges sharp for sweeps; the box keeps its full size.
                box->setMargin(
                    std::min(0.01f, std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z})));
                shape = std::move(box);
                break;
            }
            case ColliderKind::Sphere:
                shape = std::make_unique<btSphereShape>(g.radius);
                break;
            case ColliderKind::Capsule:
                if (g.axis == 0)
                    shape = std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfSegment);
                else if (g.axis == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfSegment);
                else
                    shape = std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment);
                break;
            case ColliderKind::Mesh: {
                r.meshVertices.clear();
                r.meshIndices.clear();
                const auto* verts = g.vertices;
                const auto* tris = g.triangles;
                const int n = verts ? static_cast<int>(verts->size()) : 0;
                if (verts)
                    for (const Vector3& v : *verts)
                        r.meshVertices.push_back(Bt(Vector3::Scale(v, g.scale)));
                if (tris)
                    for (size_t i = 0; i + 2 < tris->size(); i += 3) {
                        int a = (*tris)[i], b = (*tris)[i + 1], c = (*tris)[i + 2];
                        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
                        r.meshIndices.insert(r.meshIndices.end(), {a, b, c});
                    }
                if (r.meshIndices.empty()) {
                    // Nothing usable: a tiny sphere that no query reaches stands in.
                    shape = std::make_unique<btSphereShape>(1e-4f);
                    break;
                }
                btIndexedMesh part;
                part.m_numTriangles = static_cast<int>(r.meshIndices.size() / 3);
                part.m_triangleIndexBase =
                    reinterpret_cast<const unsigned char*>(r.meshIndices.data());
                part.m_triangleIndexStride = 3 * sizeof(int);
                part.m_numVertices = static_cast<int>(r.meshVertices.size());
                part.m_vertexBase = reinterpret_cast<const unsigned char*>(r.meshVertices.data());
                part.m_vertexStride = sizeof(btVector3);
                part.m_indexType = PHY_INTEGER;
                part.m_vertexType = PHY_FLOAT;
                r.meshArray = std::make_unique<btTriangleIndexVertexArray>();
                r.meshArray->addIndexedMesh(part, PHY_INTEGER);
                shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
                break;
            }
        }
        if (r.object) r.object->setCollisionShape(shape.get());
        r.shape = std::move(shape);
    }

    btTransform PoseOf(const Rec& r) const { return Pose(r.geo.center, r.geo.rotation); }

    bool MeshUsable(const Rec& r) const { return r.isMesh() && !r.meshIndices.empty(); }

    int RoleOf(const Rec& r) const {
        if (r.trigger) return kRoleQueryOnly;
        if (r.body) return r.body->dynamic() ? kRoleQueryOnly : kRoleKinematic;
        if (r.capsule) return kRoleKinematic;
        return kRoleStatic;
    }

    // Puts the record's object into the world with its current role, layer and family.
    void Place(Rec& r, bool force = false) {
        const int role = RoleOf(r);
        const int layer = r.collider->gameObject().layer();
        btRigidBody& o = *r.object;
        if (r.inWorld && !force && role == r.role && layer == r.layer && r.family == r.placedFamily)
            return;
        if (r.inWorld) dynamics.removeRigidBody(&o);
        r.role = role;
        r.layer = layer;
        r.placedFamily = r.family;
        int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= role == kRoleKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                        : btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setUserPointer(&r);
        o.setUserIndex(role);
        o.setUserIndex2(r.family);
        o.setUserIndex3(layer);
        o.setWorldTransform(PoseOf(r));
        o.setInterpolationWorldTransform(PoseOf(r));
        o.setLinearVelocity(btVector3(0, 0, 0));
        o.setAngularVelocity(btVector3(0, 0, 0));
        dynamics.addRigidBody(&o, 1, -1);
        o.forceActivationState(role == kRoleKinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        r.inWorld = true;
    }

    // Which body or capsule the collider moves with: the nearest on its object or above.
    void ResolveFamily(Rec& r) {
        BodyRec* body = nullptr;
        const CharacterCapsule* capsule = nullptr;
        for (Transform* t = r.transform; t && !body && !capsule; t = t->parent()) {
            for (const auto& c : t->gameObject().components()) {
                if (auto* cap = dynamic_cast<const CharacterCapsule*>(c.get());
                    cap && (cap == r.collider || recs.count(cap))) {
                    capsule = cap;
                    break;
                }
                if (auto* rb = dynamic_cast<const Rigidbody*>(c.get())) {
                    if (auto it = bodies.find(rb); it != bodies.end()) body = it->second.get();
                }
            }
            if (capsule) body = nullptr;
        }
        if (body != r.body) {
            if (r.body) {
                std::erase(r.body->members, &r);
                r.body->dirty = true;
            }
            if (body) {
                InsertOrdered(body->members, &r);
                body->dirty = true;
            }
            r.body = body;
        }
        r.capsule = capsule;
        r.family = body ? body->family : (capsule ? FamilyOf(capsule) : 0);
    }

    void ResolveSubtree(const Transform& root) {
        for (Rec* r : ordered)
            if (r->transform->IsChildOf(root)) {
                ResolveFamily(*r);
                if (r->inWorld) Place(*r);
            }
    }

    // Takes up the transform, layer and (with `shapes`) the shape fields of one collider.
    void Refresh(Rec& r, bool shapes = true) {
        const uint64_t v = r.transform->version();
        // A scale change bumps the version; the scale itself is only worth reading then.
        const bool reshaped = (shapes && !(r.collider->shape() == r.params)) ||
                              (v != r.version && !(r.transform->lossyScale() == r.scale));
        if (v == r.version && !reshaped) {
            if (r.inWorld && r.collider->gameObject().layer() != r.layer) Place(r);
            return;
        }
        if (v != r.version) ResolveFamily(r);
        if (reshaped) {
            BuildShape(r);
            // The body's compound holds the old shape: rebuild it before anything steps.
            if (r.body) r.body->dirty = true;
        } else if (v != r.version) {
            r.geo = ColliderGeometry::From(r.params, r.transform->position(),
                                           r.transform->rotation(), r.scale);
        }
        if (v != r.version || reshaped) {
            r.version = v;
            btRigidBody& o = *r.object;
            o.setWorldTransform(PoseOf(r));
            if (r.role != kRoleKinematic) o.setInterpolationWorldTransform(PoseOf(r));
            if (r.inWorld) dynamics.updateSingleAabb(&o);
            if (r.body && r.body->dynamic() && !r.trigger && !r.body->dirty) {
                // A collider that moved on its body reshapes the body.
                const btTransform local = r.body->sim->getWorldTransform().inverse() * PoseOf(r);
                const float turned =
                    std::fabs(std::fabs(local.getRotation().dot(r.localInBody.getRotation())) - 1);
                if ((local.getOrigin() - r.localInBody.getOrigin()).length2() > 1e-10f ||
                    turned > 1e-6f)
                    r.body->dirty = true;
            }
        }
        if (r.inWorld) Place(r);
        if (reshaped && r.body && r.body->dynamic()) RebuildBody(*r.body);
    }

    // --- bodies

    void RebuildBody(BodyRec& b) {
        b.dirty = false;
        Rigidbody& rb = *b.rb;
        if (b.inWorld) {
            dynamics.removeRigidBody(b.sim.get());
            b.inWorld = false;
        }
        b.layer = rb.gameObject().layer();
        // A capsule on the same object moves it; the body only follows.
        const bool driven = rb.GetComponent<CharacterCapsule>() != nullptr;
        if (rb.isKinematic() || driven) {
            // A kinematic body moves by its transform only; made dynamic again it starts still.
            rb.velocity_ = {};
            rb.angularVelocity_ = {};
            b.sim.reset();
            b.compound.reset();
            for (Rec* m : b.members) Place(*m);
            return;
        }
        const btTransform bodyPose = Pose(b.transform->position(), b.transform->rotation());
        b.compound = std::make_unique<btCompoundShape>();
        for (Rec* m : b.members) {
            if (m->trigger) continue;
            if (m->isMesh()) {
                Log::Diag("physics: mesh collider on " + m->collider->gameObject().path() +
                          " is ignored by its rigid body");
                continue;
            }
            m->localInBody = bodyPose.inverse() * PoseOf(*m);
            b.compound->addChildShape(m->localInBody, m->shape.get());
        }
        const bool solid = b.compound->getNumChildShapes() > 0;
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
        btCollisionShape* shape =
            solid ? static_cast<btCollisionShape*>(b.compound.get()) : b.placeholder.get();
        const float mass = std::max(rb.mass(), 1e-6f);
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        if (!b.sim) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            info.m_startWorldTransform = bodyPose;
            b.sim = std::make_unique<btRigidBody>(info);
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
        dynamics.addRigidBody(&s, 1, -1);
        s.setGravity(rb.useGravity() ? Bt(gravity) : btVector3(0, 0, 0));
        s.updateInertiaTensor();
        s.activate(true);
        b.inWorld = true;
        b.version = b.transform->version();
        for (Rec* m : b.members) Place(*m);
    }

    void RefreshBody(BodyRec& b) {
        if (b.rb->gameObject().layer() != b.layer) b.dirty = true;
        if (b.dirty) {
            RebuildBody(b);
            return;
        }
        if (!b.sim) return;
        const uint64_t v = b.transform->version();
        if (v != b.version) {
            // Moved by its transform: teleport, keeping the velocity.
            const btTransform pose = Pose(b.transform->position(), b.transform->rotation());
            b.sim->setWorldTransform(pose);
            b.sim->setInterpolationWorldTransform(pose);
            b.sim->activate(true);
            if (b.inWorld) dynamics.updateSingleAabb(b.sim.get());
            b.version = v;
        }
    }

    // Shape fields are read once a frame (and on request); each step takes up transforms.
    void Sync(bool shapes = true) {
        fresh.clear();
        for (BodyRec* b : bodyList) RefreshBody(*b);
        for (Rec* r : ordered) Refresh(*r, shapes);
        for (BodyRec* b : bodyList)
            if (b->dirty) RebuildBody(*b);
    }

    void RefreshFresh() {
        if (fresh.empty()) return;
        std::vector<Rec*> list;
        list.swap(fresh);
        for (Rec* r : list) Refresh(*r);
        for (BodyRec* b : bodyList)
            if (b->dirty) RebuildBody(*b);
    }

    // After a step: bodies write their transforms, their colliders follow.
    void WriteBack() {
        for (BodyRec* b : bodyList) {
            if (!b->sim || !b->sim->isActive()) continue;
            const btTransform& pose = b->sim->getWorldTransform();
            b->transform->SetPositionAndRotation(Hw(pose.getOrigin()), Hw(pose.getRotation()));
            b->version = b->transform->version();
            for (Rec* m : b->members) Refresh(*m);
        }
    }

    Vector3 VelocityOf(const Rec& r) const {
        if (r.body)
            return r.body->dynamic() ? r.body->velocityBefore : Hw(r.object->getLinearVelocity());
        if (r.capsule) return r.capsule->velocity();
        return {};
    }

    bool DynamicMember(const Rec& r) const { return r.body && r.body->dynamic(); }

    void CollectTouches(std::vector<ContactTracker::Touch>& out) {
        const ProjectSettings& project = world.project();
        for (Rec* m : ordered) {
            if (!m->mover() || !m->inWorld) continue;
            btVector3 lo, hi;
            m->object->getCollisionShape()->getAabb(m->object->getWorldTransform(), lo, hi);
            const btVector3 pad(kStillTouching, kStillTouching, kStillTouching);
            AabbCollector found;
            broadphase.aabbTest(lo - pad, hi + pad, found);
            for (const btCollisionObject* o : found.found) {
                Rec* c = RecOf(o);
                if (!c || c == m || (c->family != 0 && c->family == m->family)) continue;
                if (c->mover() && c->serial < m->serial) continue;  // seen from the other side
                const bool trigger = m->trigger || c->trigger;
                if (!trigger && !(DynamicMember(*m) || DynamicMember(*c) || c->mover())) continue;
                if (!project.LayersCollide(m->collider->gameObject().layer(),
                                           c->collider->gameObject().layer()))
                    continue;
                Rec* a = m->serial < c->serial ? m : c;
                Rec* b = a == m ? c : m;
                const float limit = !trigger && tracker.Touching(*a->collider, *b->collider)
                                        ? kStillTouching
                                        : kTouch;
                struct Points : btCollisionWorld::ContactResultCallback {
                    const btCollisionObject* a = nullptr;
                    float limit = 0;
                    std::vector<ContactPoint> points;
                    btScalar addSingleResult(btManifoldPoint& cp,
                                             const btCollisionObjectWrapper* w0, int, int,
                                             const btCollisionObjectWrapper*, int, int) override {
                        if (cp.getDistance() > limit) return 0;
                        // Bullet's normal points from its second object to its first.
                        const bool aFirst = w0->getCollisionObject() == a;
                        Vector3 n = Hw(cp.m_normalWorldOnB);
                        points.push_back(
                            {Hw(aFirst ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB()),
                             aFirst ? n : -n, cp.getDistance()});
                        return 0;
                    }
                } points;
                points.a = a->object.get();
                points.limit = limit;
                points.m_closestDistanceThreshold = limit;
                dynamics.contactPairTest(a->object.get(), b->object.get(), points);
                if (points.points.empty()) continue;
                out.push_back({a->collider, b->collider, trigger, VelocityOf(*a), VelocityOf(*b),
                               std::move(points.points)});
            }
        }
    }

    void Step(float dt) {
        Sync(false);
        for (BodyRec* b : bodyList) {
            if (!b->sim) continue;
            btRigidBody& s = *b->sim;
            b->velocityBefore = Hw(s.getLinearVelocity());
            const float rb = b->rb->drag, ra = b->rb->angularDrag;
            if (rb > 0) s.setLinearVelocity(s.getLinearVelocity() / (1.0f + dt * rb));
            if (ra > 0) s.setAngularVelocity(s.getAngularVelocity() / (1.0f + dt * ra));
        }
        dynamics.stepSimulation(dt, 0);
        WriteBack();
        std::vector<ContactTracker::Touch> touches;
        CollectTouches(touches);
        ++steps;
        tracker.Update(std::move(touches));
    }

    // --- queries

    void Note(QueryKind kind, Vector3 origin, Vector3 dir, float maxDistance, float radius,
              uint32_t mask, QueryTriggers triggers, int hits, const RaycastHit* first) {
        if (!logging) return;
        QueryRecord q{kind, origin, dir, maxDistance, radius, mask, triggers, hits, {}};
        if (first) q.first = *first;
        queryLog.push_back(q);
    }

    bool MeshRay(const Rec& r, Vector3 origin, Vector3 dir, double maxDistance, double& t,
                 Vector3& normal) const {
        if (!MeshUsable(r)) return false;
        const double length = maxDistance + kRayExtra;
        const btVector3 from = Bt(origin), to = Bt(origin + dir * float(length));
        btCollisionWorld::ClosestRayResultCallback inner(from, to);
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(from);
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, r.object.get(), r.shape.get(),
                                        r.object->getWorldTransform(), inner);
        if (!inner.hasHit()) return false;
        t = std::round(double(inner.m_closestHitFraction) * length * 1e6) / 1e6;
        if (t > maxDistance) return false;
        Vector3 n = Hw(inner.m_hitNormalWorld).normalized();
        normal = Vector3::Dot(n, dir) > 0 ? -n : n;
        return true;
    }

    bool MeshSphere(const Rec& r, Vector3 centre, float radius) const {
        if (!MeshUsable(r)) return false;
        auto* mesh = static_cast<btBvhTriangleMeshShape*>(r.shape.get());
        TriangleSphereTest test;
        test.centre = r.object->getWorldTransform().inverse() * Bt(centre);
        test.radius = radius;
        const btVector3 e(radius, radius, radius);
        mesh->processAllTriangles(&test, test.centre - e, test.centre + e);
        return test.hit;
    }

    bool RayHit(const Rec& r, Vector3 origin, Vector3 dir, double maxDistance, double& t,
                Vector3& n) const {
        return r.isMesh() ? MeshRay(r, origin, dir, maxDistance, t, n)
                          : r.geo.Raycast(origin, dir, maxDistance, t, n);
    }

    bool SphereHit(const Rec& r, Vector3 centre, float radius) const {
        return r.isMesh() ? MeshSphere(r, centre, radius) : r.geo.OverlapsSphere(centre, radius);
    }

    // Bullet walks its tree along the ray; the exact tests answer for each collider met.
    template <class OnHit>
    void CastRay(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask,
                 QueryTriggers triggers, OnHit onHit) {
        struct Walk : btCollisionWorld::RayResultCallback {
            const Impl* impl = nullptr;
            Vector3 origin, dir;
            double limit = 0;
            uint32_t mask = 0;
            QueryTriggers triggers = QueryTriggers::Collide;
            OnHit* onHit = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                const Rec* r = RecOf(o);
                if (!r || !impl->Accepts(r, mask, triggers)) return false;
                double t = 0;
                Vector3 n;
                if (impl->RayHit(*r, origin, dir, limit, t, n)) (*onHit)(*r, t, n);
                return false;
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
        } walk;
        walk.impl = this;
        walk.origin = origin;
        walk.dir = dir;
        walk.limit = std::min(double(maxDistance), double(kFarAway));
        walk.mask = mask;
        walk.triggers = triggers;
        walk.onHit = &onHit;
        const float reach = float(walk.limit) + kRayExtra;
        dynamics.rayTest(Bt(origin), Bt(origin + dir * reach), walk);
    }

    static BodyRec* BodyRecOf(const Rigidbody& body) { return static_cast<BodyRec*>(body.record_); }
    static Rec* RecOfCollider(const Collider& c) { return static_cast<Rec*>(c.record_); }

    static RaycastHit MakeHit(const Rec& r, Vector3 origin, Vector3 dir, double t, Vector3 n) {
        RaycastHit h;
        h.distance = float(t);
        h.point = origin + dir * float(t);
        h.normal = n;
        h.collider = r.collider;
        return h;
    }
};

// ------------------------------------------------------------------ module

HW_EAGER_MODULE(PhysicsWorld);

PhysicsWorld::PhysicsWorld(World& world)
    : WorldModule(world), impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() {
    for (Rec* r : impl_->ordered) r->collider->record_ = nullptr;
    for (BodyRec* b : impl_->bodyList) b->rb->record_ = nullptr;
}

void PhysicsWorld::BeginFrame() {
    impl_->Sync();
}

void PhysicsWorld::PhysicsStep() {
    impl_->Step(world().time().fixedDeltaTime());
}

void PhysicsWorld::SceneLoaded(Scene&) {
    impl_->tracker.SetSuppressed(false);
}

void PhysicsWorld::SceneUnloading(Scene&) {
    impl_->tracker.SetSuppressed(true);
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = g;
    impl_->dynamics.setGravity(Bt(g));
    for (BodyRec* b : impl_->bodyList)
        if (b->sim && b->rb->useGravity()) {
            b->sim->setGravity(Bt(g));
            b->sim->activate(true);
        }
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

// ------------------------------------------------------------------ registration

void PhysicsWorld::AddCollider(Collider& collider) {
    Impl& m = *impl_;
    if (m.recs.count(&collider)) return;
    auto owned = std::make_unique<Rec>();
    Rec& r = *owned;
    r.collider = &collider;
    r.transform = &collider.transform();
    r.serial = collider.creationSerial();
    r.trigger = collider.isTrigger();
    m.BuildShape(r);
    r.version = r.transform->version();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.get());
    info.m_startWorldTransform = m.PoseOf(r);
    r.object = std::make_unique<btRigidBody>(info);
    m.recs.emplace(&collider, std::move(owned));
    Impl::InsertOrdered(m.ordered, &r);
    collider.record_ = &r;
    m.fresh.push_back(&r);
    m.ResolveFamily(r);
    m.Place(r, true);
    if (dynamic_cast<CharacterCapsule*>(&collider)) m.ResolveSubtree(collider.transform());
    if (r.body) m.RebuildBody(*r.body);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Impl& m = *impl_;
    auto it = m.recs.find(&collider);
    if (it == m.recs.end()) return;
    Rec& r = *it->second;
    m.tracker.EndPairsOf(collider);
    if (r.inWorld) m.dynamics.removeRigidBody(r.object.get());
    BodyRec* body = r.body;
    if (body) std::erase(body->members, &r);
    std::erase(m.ordered, &r);
    std::erase(m.fresh, &r);
    collider.record_ = nullptr;
    const bool wasCapsule = r.capsule == &collider;
    m.recs.erase(it);
    if (wasCapsule) m.ResolveSubtree(collider.transform());
    if (body) m.RebuildBody(*body);
}

void PhysicsWorld::ColliderDestroyed(Collider& collider) {
    impl_->tracker.FlushExitsOf(collider);
}

void PhysicsWorld::ColliderTriggerChanged(Collider& collider) {
    Impl& m = *impl_;
    auto it = m.recs.find(&collider);
    if (it == m.recs.end()) return;
    Rec& r = *it->second;
    m.tracker.EndPairsOf(collider);
    r.trigger = collider.isTrigger();
    m.Place(r, true);
    if (r.body) m.RebuildBody(*r.body);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    Impl& m = *impl_;
    if (m.bodies.count(&body)) return;
    auto owned = std::make_unique<BodyRec>();
    BodyRec& b = *owned;
    b.rb = &body;
    b.serial = body.creationSerial();
    b.transform = &body.transform();
    b.family = m.FamilyOf(&body);
    m.bodies.emplace(&body, std::move(owned));
    Impl::InsertOrdered(m.bodyList, &b);
    body.record_ = &b;
    m.ResolveSubtree(body.transform());
    m.RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    Impl& m = *impl_;
    auto it = m.bodies.find(&body);
    if (it == m.bodies.end()) return;
    BodyRec& b = *it->second;
    if (b.sim) {
        body.velocity_ = Hw(b.sim->getLinearVelocity());
        body.angularVelocity_ = Hw(b.sim->getAngularVelocity());
    }
    if (b.inWorld) m.dynamics.removeRigidBody(b.sim.get());
    std::vector<Rec*> members = b.members;
    for (Rec* r : members) r->body = nullptr;
    std::erase(m.bodyList, &b);
    body.record_ = nullptr;
    m.bodies.erase(it);
    for (Rec* r : members) {
        m.ResolveFamily(*r);
        m.Place(*r);
    }
    for (BodyRec* other : m.bodyList)
        if (other->dirty) m.RebuildBody(*other);
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    if (auto it = impl_->bodies.find(&body); it != impl_->bodies.end())
        impl_->RebuildBody(*it->second);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
    auto it = impl_->recs.find(&collider);
    return it != impl_->recs.end() && it->second->body ? it->second->body->rb : nullptr;
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) const {
    BodyRec* b = Impl::BodyRecOf(body);
    if (b && b->sim)
        return Hw(angular ? b->sim->getAngularVelocity() : b->sim->getLinearVelocity());
    return angular ? body.angularVelocity_ : body.velocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, Vector3 v, bool angular) {
    (angular ? body.angularVelocity_ : body.velocity_) = v;
    BodyRec* b = Impl::BodyRecOf(body);
    if (!b || !b->sim) return;
    if (angular)
        b->sim->setAngularVelocity(Bt(v));
    else
        b->sim->setLinearVelocity(Bt(v));
    b->sim->activate(true);
}

void PhysicsWorld::ApplyForce(Rigidbody& body, Vector3 force, const Vector3* atPoint,
                              ForceMode mode) {
    BodyRec* b = Impl::BodyRecOf(body);
    if (!b || !b->sim) return;
    btRigidBody& s = *b->sim;
    const float mass = std::max(body.mass(), 1e-6f);
    btVector3 f = Bt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
    const bool continuous = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    if (atPoint) {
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
    s.activate(true);
}

void PhysicsWorld::ApplyTorque(Rigidbody& body, Vector3 torque, ForceMode mode) {
    BodyRec* b = Impl::BodyRecOf(body);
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
            s.setAngularVelocity(s.getAngularVelocity() + t);
            break;
        case ForceMode::Acceleration:
            s.setAngularVelocity(s.getAngularVelocity() + t * world().time().fixedDeltaTime());
            break;
    }
    s.activate(true);
}

void PhysicsWorld::TeleportBody(Rigidbody& body) {
    BodyRec* b = Impl::BodyRecOf(body);
    if (!b) return;
    impl_->RefreshBody(*b);
    for (Rec* m : b->members) impl_->Refresh(*m);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    BodyRec* b = Impl::BodyRecOf(body);
    return b && b->sim && !b->sim->isActive();
}

void PhysicsWorld::SetBodySleeping(Rigidbody& body, bool sleeping) {
    BodyRec* b = Impl::BodyRecOf(body);
    if (!b || !b->sim) return;
    if (sleeping) {
        b->sim->setLinearVelocity(btVector3(0, 0, 0));
        b->sim->setAngularVelocity(btVector3(0, 0, 0));
        b->sim->setActivationState(ISLAND_SLEEPING);
    } else {
        b->sim->activate(true);
    }
}

// ------------------------------------------------------------------ queries

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers, RaycastHit* hit) {
    Impl& m = *impl_;
    m.RefreshFresh();
    const Vector3 dir = direction.normalized();
    const Rec* best = nullptr;
    double bestT = 0;
    Vector3 bestN;
    if (Finite(origin) && dir.sqrMagnitude() > 0.5f && maxDistance >= 0) {
        m.CastRay(origin, dir, maxDistance, layerMask, triggers,
                  [&](const Rec& r, double t, Vector3 n) {
                      if (best && (t > bestT || (t == bestT && r.serial > best->serial))) return;
                      best = &r, bestT = t, bestN = n;
                  });
    }
    RaycastHit result;
    if (best) result = Impl::MakeHit(*best, origin, dir, bestT, bestN);
    if (hit) *hit = result;
    m.Note(QueryKind::Raycast, origin, dir, maxDistance, 0, layerMask, triggers, best ? 1 : 0,
           best ? &result : nullptr);
    return best != nullptr;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    Impl& m = *impl_;
    m.RefreshFresh();
    const Vector3 dir = direction.normalized();
    std::vector<std::pair<uint64_t, RaycastHit>> found;
    if (Finite(origin) && dir.sqrMagnitude() > 0.5f && maxDistance >= 0) {
        m.CastRay(origin, dir, maxDistance, layerMask, triggers,
                  [&](const Rec& r, double t, Vector3 n) {
                      found.emplace_back(r.serial, Impl::MakeHit(r, origin, dir, t, n));
                  });
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first < b.first;
    });
    std::vector<RaycastHit> out;
    for (auto& [serial, h] : found) out.push_back(h);
    m.Note(QueryKind::RaycastAll, origin, dir, maxDistance, 0, layerMask, triggers,
           static_cast<int>(out.size()), out.empty() ? nullptr : &out.front());
    return out;
}

bool PhysicsWorld::CheckSphere(Vector3 centre, float radius, uint32_t layerMask,
                               QueryTriggers triggers) {
    Impl& m = *impl_;
    m.RefreshFresh();
    AabbCollector found;
    const btVector3 e(radius, radius, radius);
    if (Finite(centre) && radius >= 0) m.broadphase.aabbTest(Bt(centre) - e, Bt(centre) + e, found);
    bool any = false;
    for (const btCollisionObject* o : found.found) {
        const Rec* r = RecOf(o);
        if (r && m.Accepts(r, layerMask, triggers) && m.SphereHit(*r, centre, radius)) {
            any = true;
            break;
        }
    }
    m.Note(QueryKind::SphereCheck, centre, {}, 0, radius, layerMask, triggers, any ? 1 : 0,
           nullptr);
    return any;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    Impl& m = *impl_;
    m.RefreshFresh();
    AabbCollector found;
    const btVector3 e(radius, radius, radius);
    if (Finite(centre) && radius >= 0) m.broadphase.aabbTest(Bt(centre) - e, Bt(centre) + e, found);
    std::vector<const Rec*> hits;
    for (const btCollisionObject* o : found.found) {
        const Rec* r = RecOf(o);
        if (r && m.Accepts(r, layerMask, triggers) && m.SphereHit(*r, centre, radius))
            hits.push_back(r);
    }
    std::sort(hits.begin(), hits.end(),
              [](const Rec* a, const Rec* b) { return a->serial < b->serial; });
    std::vector<Collider*> out;
    for (const Rec* r : hits) out.push_back(r->collider);
    m.Note(QueryKind::SphereOverlap, centre, {}, 0, radius, layerMask, triggers,
           static_cast<int>(out.size()), nullptr);
    return out;
}

namespace {
// A convex sweep that asks `accept` which colliders count.
template <class Accept>
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    Accept accept;
    SweepFilter(const btVector3& from, const btVector3& to, Accept a)
        : ClosestConvexResultCallback(from, to), accept(std::move(a)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Rec* r = RecOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return r && accept(*r);
    }
};
}  // namespace

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit) {
    Impl& m = *impl_;
    m.RefreshFresh();
    const Vector3 dir = direction.normalized();
    RaycastHit result;
    bool any = false;
    if (Finite(origin) && dir.sqrMagnitude() > 0.5f && radius > 0 && maxDistance >= 0) {
        const double limit = std::min(double(maxDistance), double(kFarAway));
        const float reach = float(limit) + kRayExtra;
        const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
        auto accept = [&](const Rec& r) {
            return m.Accepts(&r, layerMask, triggers) && !m.SphereHit(r, origin, radius);
        };
        SweepFilter<decltype(accept)> sweep(from, to, accept);
        btSphereShape sphere(radius);
        m.dynamics.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), sweep);
        if (sweep.hasHit()) {
            const double t = std::round(double(sweep.m_closestHitFraction) * reach * 1e6) / 1e6;
            if (t <= limit) {
                const Rec* r = RecOf(sweep.m_hitCollisionObject);
                result.distance = float(t);
                result.point = Hw(sweep.m_hitPointWorld);
                Vector3 n = Hw(sweep.m_hitNormalWorld).normalized();
                result.normal = Vector3::Dot(n, dir) > 0 ? -n : n;
                result.collider = r->collider;
                any = true;
            }
        }
    }
    if (hit) *hit = result;
    m.Note(QueryKind::SphereCast, origin, dir, maxDistance, radius, layerMask, triggers,
           any ? 1 : 0, any ? &result : nullptr);
    return any;
}

// ------------------------------------------------------------------ the character capsule

bool PhysicsWorld::PrepareCapsule(const CharacterCapsule& capsule, Vector3& centre, float& radius,
                                  float& halfHeight) {
    Rec* r = Impl::RecOfCollider(capsule);
    if (!r) return false;
    impl_->RefreshFresh();
    impl_->Refresh(*r);
    centre = r->geo.center;
    radius = r->geo.radius;
    halfHeight = r->geo.halfSegment + r->geo.radius;
    return true;
}

bool PhysicsWorld::SweepCapsule(const CharacterCapsule& capsule, Vector3 fromCentre,
                                Vector3 toCentre, CapsuleSweep& hit) {
    Impl& m = *impl_;
    m.RefreshFresh();
    Rec* self = Impl::RecOfCollider(capsule);
    if (!self || (toCentre - fromCentre).sqrMagnitude() < 1e-14f) return false;
    const int layer = capsule.gameObject().layer();
    const ProjectSettings& project = m.world.project();
    auto accept = [&](const Rec& r) {
        return !r.trigger && r.collider != &capsule &&
               (r.family == 0 || r.family != self->family) &&
               project.LayersCollide(layer, r.collider->gameObject().layer());
    };
    const btVector3 from = Bt(fromCentre), to = Bt(toCentre);
    SweepFilter<decltype(accept)> sweep(from, to, accept);
    auto* shape = static_cast<btConvexShape*>(self->shape.get());
    m.dynamics.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), sweep);
    if (!sweep.hasHit()) return false;
    const Vector3 move = toCentre - fromCentre;
    const Rec* other = RecOf(sweep.m_hitCollisionObject);
    hit.collider = other->collider;
    hit.point = Hw(sweep.m_hitPointWorld);
    Vector3 n = Hw(sweep.m_hitNormalWorld).normalized();
    hit.normal = Vector3::Dot(n, move) > 0 ? -n : n;
    hit.faceNormal = other->geo.FaceNormalAt(hit.point, hit.normal);
    hit.distance = sweep.m_closestHitFraction * move.magnitude();
    return true;
}

std::vector<CapsuleContact> PhysicsWorld::CapsuleContacts(const CharacterCapsule& capsule,
                                                          Vector3 centre, float within) {
    Impl& m = *impl_;
    m.RefreshFresh();
    std::vector<CapsuleContact> out;
    Rec* self = Impl::RecOfCollider(capsule);
    if (!self) return out;
    const int layer = capsule.gameObject().layer();
    const ProjectSettings& project = m.world.project();
    btCollisionObject probe;
    probe.setCollisionShape(self->shape.get());
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(centre)));
    struct Near : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        const Rec* self = nullptr;
        const ProjectSettings* project = nullptr;
        int layer = 0;
        float within = 0;
        std::vector<CapsuleContact>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Rec* r = RecOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return r && !r->trigger && r != self && (r->family == 0 || r->family != self->family) &&
                   project->LayersCollide(layer, r->collider->gameObject().layer());
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() >= within) return 0;
            const bool probeFirst = w0->getCollisionObject() == probe;
            const Rec* r = RecOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
            if (!r) return 0;
            // Bullet's normal points from its second object to its first.
            Vector3 n = Hw(cp.m_normalWorldOnB);
            if (!probeFirst) n = -n;
            for (CapsuleContact& c : *out)
                if (c.collider == r->collider) {
                    if (cp.getDistance() < c.distance) c.normal = n, c.distance = cp.getDistance();
                    return 0;
                }
            out->push_back({r->collider, n, cp.getDistance()});
            return 0;
        }
    } near;
    near.probe = &probe;
    near.self = self;
    near.project = &project;
    near.layer = layer;
    near.within = within;
    near.out = &out;
    near.m_closestDistanceThreshold = std::max(within, 0.0f);
    m.dynamics.contactTest(&probe, near);
    std::sort(out.begin(), out.end(), [](const CapsuleContact& a, const CapsuleContact& b) {
        return a.distance < b.distance;
    });
    return out;
}

void PhysicsWorld::CapsuleMoved(const CharacterCapsule& capsule) {
    for (Rec* r : impl_->ordered)
        if (r->capsule == &capsule) impl_->Refresh(*r);
}

// ------------------------------------------------------------------ level geometry

void PhysicsWorld::CollectStaticTriangles(uint32_t layerMask, std::vector<Vector3>& vertices,
                                          std::vector<int>& indices) {
    impl_->Sync();
    for (Rec* r : impl_->ordered) {
        if (r->mover() || r->trigger) continue;
        if (!((layerMask >> (r->collider->gameObject().layer() & 31)) & 1u)) continue;
        r->geo.AppendTriangles(vertices, indices);
    }
}

// ------------------------------------------------------------------ inspection

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->ordered.size());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodyList.size());
}
long PhysicsWorld::stepCount() const {
    return impl_->steps;
}

bool PhysicsWorld::IsRegistered(const Collider& collider) const {
    return impl_->recs.count(&collider) != 0;
}

std::vector<ContactPair> PhysicsWorld::contactPairs() const {
    return impl_->tracker.pairs();
}

void PhysicsWorld::SetQueryLogging(bool on) {
    impl_->logging = on;
}
const std::vector<QueryRecord>& PhysicsWorld::queryLog() const {
    return impl_->queryLog;
}
void PhysicsWorld::ClearQueryLog() {
    impl_->queryLog.clear();
}

btDiscreteDynamicsWorld* PhysicsWorld::native() {
    return &impl_->dynamics;
}

}  // namespace hw
