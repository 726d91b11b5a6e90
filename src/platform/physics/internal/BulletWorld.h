#pragma once
// The Bullet world under a PhysicsWorld. Private to the physics module and the benchmarks
// that measure it against the library: nothing else includes this header.
#include <btBulletDynamicsCommon.h>

namespace hw {

class PhysicsWorld;
class ProjectSettings;

// Only the simulated bodies meet in Bullet's own pipeline: a dynamic body and anything
// solid it may hit, on layers that collide, not of the same family.
struct PairFilter : btOverlapFilterCallback {
    const ProjectSettings* project = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct BulletWorld {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    explicit BulletWorld(const ProjectSettings& project);

    static BulletWorld& Of(PhysicsWorld& physics);

private:
    static btDefaultCollisionConstructionInfo PoolSizes();
};

}  // namespace hw
