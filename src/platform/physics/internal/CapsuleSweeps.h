#pragma once
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace hw {

class CharacterCapsule;
class ProjectSettings;
class RecordKeeper;
struct BulletWorld;
struct ColliderRecord;

// The character capsule's view of the world: sweeps and nearby contacts against the solid
// colliders on layers that collide with its own, leaving out itself and whatever moves
// with it.
class CapsuleSweeps {
public:
    CapsuleSweeps(const ProjectSettings& project, BulletWorld& bullet, RecordKeeper& records);

    bool Prepare(const CharacterCapsule& capsule, Vector3& centre, float& radius,
                 float& halfHeight);
    bool Sweep(const CharacterCapsule& capsule, Vector3 fromCentre, Vector3 toCentre,
               CapsuleSweep& hit);
    std::vector<CapsuleContact> Contacts(const CharacterCapsule& capsule, Vector3 centre,
                                         float within);
    void Moved(const CharacterCapsule& capsule);

private:
    // Whether `other` can stop the capsule recorded as `self`.
    bool Blocks(const ColliderRecord& self, const ColliderRecord& other) const;

    const ProjectSettings& project_;
    BulletWorld& bullet_;
    RecordKeeper& records_;
};

}  // namespace hw
