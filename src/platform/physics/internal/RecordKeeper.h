#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/internal/BodyRecord.h"
#include "platform/physics/internal/ColliderRecord.h"
#include "platform/physics/internal/SerialList.h"

namespace hw {

class CharacterCapsule;
class Collider;
class Rigidbody;
class Transform;
class World;
struct BulletWorld;

// Keeps a record for every registered collider and rigid body and keeps their Bullet
// objects in step with the components: shape, transform, layer, the body or capsule a
// collider moves with, and each body's compound shape.
class RecordKeeper {
public:
    RecordKeeper(World& world, BulletWorld& bullet);
    ~RecordKeeper();
    RecordKeeper(const RecordKeeper&) = delete;
    RecordKeeper& operator=(const RecordKeeper&) = delete;

    void AddCollider(Collider& collider);
    // False when the collider was not registered.
    bool RemoveCollider(Collider& collider);
    void TriggerChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);

    // Takes up what changed since the last sync: moved transforms and changed layers (the
    // World's transform watch tells which) and, with `shapes`, changed shape fields.
    void Sync(bool shapes = true);
    // Only the colliders registered since the last sync.
    void RefreshFresh();
    // What a refresh looks at.
    struct Look {
        bool shapes = true;
        bool moves = true;
        bool layers = true;
    };
    // Takes up the transform, layer and shape fields of one collider, as far as `look` says.
    void Refresh(ColliderRecord& r, Look look);
    void Refresh(ColliderRecord& r) { Refresh(r, Look{}); }
    void RefreshBody(BodyRecord& b);
    // The colliders that move with `capsule`, after it moved.
    void RefreshCapsule(const CharacterCapsule& capsule);
    void ShapeChanged(Collider& collider);
    // Before a step: the bodies that may move in it (awake after the last or woken since),
    // in creation order; a body not among them stands still.
    const std::vector<BodyRecord*>& MovingBodies();
    // Whether a collider is moved by its transform in Bullet's world (a capsule, a kinematic
    // body's): while none is and no body moves, a step of Bullet changes nothing.
    bool anyKinematic() const { return kinematic_ > 0; }
    // After a step: the bodies it moved write their transforms, their colliders follow.
    void WriteBack();
    // Activates a body, which then counts among the moving ones.
    void Wake(BodyRecord& b);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);

    // Epochs separate the contact collections: a record changed in the current epoch may
    // touch differently from the last collection; one that did not, touches as it did.
    long epoch() const { return epoch_; }
    bool Changed(const ColliderRecord& r) const { return r.changedIn == epoch_; }
    const std::vector<ColliderRecord*>& changed();
    void NextEpoch();

    const std::vector<ColliderRecord*>& colliders() { return ordered_.items(); }
    const std::vector<BodyRecord*>& bodies() { return bodyList_.items(); }
    bool Has(const Collider& collider) const { return recs_.count(&collider) != 0; }
    const ColliderRecord* Find(const Collider& collider) const;

    static ColliderRecord* RecordOf(const Collider& collider);
    static BodyRecord* RecordOf(const Rigidbody& body);

private:
    int FamilyOf(const void* owner);
    void Place(ColliderRecord& r, bool force = false);
    void ResolveFamily(ColliderRecord& r);
    void ResolveSubtree(const Transform& root);
    void NoteMovedOnBody(ColliderRecord& r);
    void RebuildBody(BodyRecord& b);
    void MakeKinematic(BodyRecord& b);
    btCollisionShape* BuildCompound(BodyRecord& b);
    void MarkDirty(BodyRecord& b);
    void TakeOut(ColliderRecord& r);
    void RebuildDirtyBodies();
    void PlaceFresh();
    // The records on the transforms below `root` (itself included), each once per sync.
    void CollectUnder(const Transform& root);
    void Collect(ColliderRecord* r);
    void RefreshCollected(Look look);
    void Stamp(ColliderRecord& r);

    World& world_;
    BulletWorld& bullet_;
    std::unordered_map<const Collider*, std::unique_ptr<ColliderRecord>> recs_;
    SerialList<ColliderRecord> ordered_;
    // Registered since the last sync: code often sets a new collider's fields right after
    // adding it, and queries in the same frame should see them.
    std::vector<ColliderRecord*> fresh_;
    // While the fresh ones are placed, the still ones wait here to enter Bullet together.
    std::vector<btCollisionObject*>* stillBatch_ = nullptr;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRecord>> bodies_;
    SerialList<BodyRecord> bodyList_;
    std::unordered_map<const void*, int> families_;
    int nextFamily_ = 1;
    long epoch_ = 0;
    // Colliders whose shape fields were set since the last sync with shapes, and those whose
    // shape fields are plain members, compared at each such sync.
    std::vector<ColliderRecord*> shapeChanged_;
    std::vector<ColliderRecord*> polled_;
    std::vector<BodyRecord*> dirtyBodies_;
    // What the sync under way takes up, and its mark on the records it took.
    std::vector<ColliderRecord*> collected_;
    std::vector<BodyRecord*> collectedBodies_;
    uint64_t mark_ = 0;
    // Bodies that Bullet moved in the last step (told by their motion states), woken by us
    // since, and those taken for the step under way.
    std::vector<BodyRecord*> awake_;
    std::vector<BodyRecord*> woken_;
    std::vector<BodyRecord*> moving_;
    int kinematic_ = 0;  // colliders in Bullet's world as kinematic objects
    // In this epoch; a removed one leaves a hole there until the list is next read.
    std::vector<ColliderRecord*> changed_;
    size_t changedHoles_ = 0;
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace hw
