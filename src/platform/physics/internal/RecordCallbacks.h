#pragma once
// Bullet callbacks that speak in collider records.
#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

#include "platform/physics/internal/ColliderRecord.h"

namespace hw {

// The collider records whose boxes a broadphase test meets.
struct RecordCollector : btBroadphaseAabbCallback {
    std::vector<ColliderRecord*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        if (ColliderRecord* r =
                ColliderRecord::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
            found.push_back(r);
        return true;
    }
};

// A convex sweep that asks `accept` which colliders count.
template <class Accept>
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    Accept accept;
    SweepFilter(const btVector3& from, const btVector3& to, Accept a)
        : ClosestConvexResultCallback(from, to), accept(std::move(a)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderRecord* r =
            ColliderRecord::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return r && accept(*r);
    }
};

}  // namespace hw
