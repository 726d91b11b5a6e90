#pragma once
// The Bullet world under a PhysicsWorld. Private to the physics module and the benchmarks
// that measure it against the library: nothing else includes this header.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace hw {

class PhysicsWorld;
class ProjectSettings;

// Only the simulated bodies meet in Bullet's own pipeline: a dynamic body and anything
// solid it may hit, on layers that collide, not of the same family.
struct PairFilter : btOverlapFilterCallback {
    const ProjectSettings* project = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's world, where a sleeping body is not moved ahead each step only to stay put.
class BulletDynamics : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

struct BulletWorld {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BulletDynamics dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    explicit BulletWorld(const ProjectSettings& project);

    static BulletWorld& Of(PhysicsWorld& physics);

    // Objects that never move by themselves (static and query-only colliders) are only put
    // in the broadphase, where queries and pairs find them: each step of Bullet walks every
    // object of its world, and a level's static ones far outnumber the rest.
    void AddStill(btCollisionObject& object, int group, int mask);
    void AddBody(btRigidBody& body, int group, int mask);
    // Many at once (a level loading), each with group 1 and mask -1, in an order that keeps
    // the broadphase tree shallow.
    void AddStill(const std::vector<btCollisionObject*>& objects);
    void Remove(btRigidBody& object);

private:
    static constexpr int kFirstRebuild = 64;
    static btDefaultCollisionConstructionInfo PoolSizes();
    void KeepShallow(int coming = 1);
    void Insert(btCollisionObject& object, int group, int mask);

    int balancedLeaves_ = kFirstRebuild / 2;  // leaves in the tree at its last rebuild
};

}  // namespace hw
