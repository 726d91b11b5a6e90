#include "platform/physics/internal/BulletWorld.h"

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

void BulletWorld::AddStill(btCollisionObject& object, int group, int mask) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    object.setBroadphaseHandle(broadphase.createProxy(
        lo, hi, object.getCollisionShape()->getShapeType(), &object, group, mask, &dispatcher));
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
