#pragma once
// What the physics world keeps for each registered rigid body.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/internal/ColliderRecord.h"

namespace hw {

class Rigidbody;
class Transform;

struct BodyRecord {
    Rigidbody* rb = nullptr;
    uint64_t serial = 0;
    Transform* transform = nullptr;
    int family = 0;
    int layer = 0;
    std::unique_ptr<btMotionState> motion;  // declared first: the simulated body uses it
    std::unique_ptr<btRigidBody> sim;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::vector<ColliderRecord*> members;
    uint64_t version = 0;
    uint64_t mark = 0;  // the last sync that took it up
    bool dirty = true;
    bool inWorld = false;
    Vector3 velocityBefore;  // at the start of the current step (zero while asleep)

    bool dynamic() const { return sim != nullptr; }
};

}  // namespace hw
