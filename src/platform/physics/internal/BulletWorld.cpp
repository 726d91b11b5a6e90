#include "platform/physics/internal/BulletWorld.h"

#include <algorithm>

#include "platform/core/ProjectSettings.h"
#include "platform/physics/internal/ColliderRecord.h"

namespace hw {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int r0 = o0->getUserIndex(), r1 = o1->getUserIndex();
    if (r0 == kRoleQueryOnly || r1 == kRoleQueryOnly || r0 == kRoleBodyIdle || r1 == kRoleBodyIdle)
        return false;
    if (r0 != kRoleDynamic && r1 != kRoleDynamic) return false;
    const int f0 = o0->getUserIndex2(), f1 = o1->getUserIndex2();
    if (f0 != 0 && f0 == f1) return false;
    return project->LayersCollide(o0->getUserIndex3(), o1->getUserIndex3());
}

void BulletDynamics::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

// Small pools: every World has a physics world, most hold a handful of contacts.
btDefaultCollisionConstructionInfo BulletWorld::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

BulletWorld::BulletWorld(const ProjectSettings& project) {
    filter.project = &project;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders keep their boxes; the ones that move are updated by hand.
    dynamics.setForceUpdateAllAabbs(false);
}

void BulletWorld::AddBody(btRigidBody& body, int group, int mask) {
    KeepShallow();
    dynamics.addRigidBody(&body, group, mask);
}

void BulletWorld::AddStill(btCollisionObject& object, int group, int mask) {
    KeepShallow();
    Insert(object, group, mask);
}

void BulletWorld::Insert(btCollisionObject& object, int group, int mask) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    object.setBroadphaseHandle(broadphase.createProxy(
        lo, hi, object.getCollisionShape()->getShapeType(), &object, group, mask, &dispatcher));
}

namespace {

// Bit-reversed positions: each stretch of the sequence spreads over the whole list.
template <class F>
void InSpreadOrder(size_t count, F&& f) {
    unsigned bits = 0;
    while ((size_t{1} << bits) < count) ++bits;
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t reversed = 0;
        for (unsigned b = 0; b < bits; ++b)
            if (i >> b & 1) reversed |= size_t{1} << (bits - 1 - b);
        if (reversed < count) f(reversed);
    }
}

}  // namespace

// Inserted in spread order, many objects at once keep Bullet's tree as shallow as a rebuild
// leaves it.
void BulletWorld::AddStill(const std::vector<btCollisionObject*>& objects) {
    KeepShallow(static_cast<int>(objects.size()));
    InSpreadOrder(objects.size(), [&](size_t i) { Insert(*objects[i], 1, -1); });
    const int leaves = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves;
    if (2 * objects.size() >= static_cast<size_t>(leaves)) balancedLeaves_ = leaves;
}

// Bullet grows its tree one leaf at a time into the nearest branch: objects added in the
// order a level lists them, row by row, make it as deep as the level has rows, and every
// insert and search walks that depth. Rebuilt whenever it has doubled, it stays shallow at a
// cost in proportion to the leaves added. `coming`: the leaves about to be added.
void BulletWorld::KeepShallow(int coming) {
    btDbvt& tree = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    balancedLeaves_ = std::min(balancedLeaves_, std::max(tree.m_leaves, kFirstRebuild / 2));
    if (tree.m_leaves + coming <= 2 * balancedLeaves_) return;
    tree.optimizeTopDown(4);
    balancedLeaves_ = tree.m_leaves;
}

void BulletWorld::Remove(btRigidBody& object) {
    if (object.getWorldArrayIndex() >= 0) {
        dynamics.removeRigidBody(&object);
        return;
    }
    // Bullet would look for it in its object list, where it never was.
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        object.setBroadphaseHandle(nullptr);
    }
}

}  // namespace hw
