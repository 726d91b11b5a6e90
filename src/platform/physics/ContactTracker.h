#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

namespace hw {

class Behaviour;
class Collider;
class GameObject;

// Remembers which collider pairs touch or overlap, and turns each step's pairs into the
// enter / stay / exit notifications. Order: exits of pairs that ended because a collider
// left the world (in the order they left), then exits, enters and stays of this step, each
// group in the order of the pair's creation serials. Each notification goes first to the
// behaviours on the object of the older collider, then to those on the other's (a
// collision also to the behaviours on the object of the collider's rigid body, when that
// is another object); only behaviours that are alive and take calls (not disabled, not being
// destroyed) get it. An enter always reaches both sides and is always followed by one exit, even
// when a handler switches a collider off at once.
class ContactTracker {
public:
    struct Touch {
        Collider* a = nullptr;  // the older of the two (lower creation serial)
        Collider* b = nullptr;
        bool trigger = false;
        Vector3 velocityA, velocityB;
        std::vector<ContactPoint> points;  // normals point towards a
    };

    // This step's touching pairs (a older than b) among those examined; delivers the
    // notifications. Only the pairs of the `changed` colliders were examined: a known pair of
    // two others still touches as it did.
    void Update(std::vector<Touch> now, const std::vector<const Collider*>& changed);
    bool Touching(const Collider& a, const Collider& b) const;
    // The collider leaves the world: its pairs end now, their exits go out with the next Update.
    void EndPairsOf(const Collider& collider);
    // The collider is about to be destroyed: its waiting exits go out now, while it exists.
    void FlushExitsOf(const Collider& collider);
    // While suppressed (a scene being unloaded) ended pairs send nothing.
    void SetSuppressed(bool suppressed) { suppressed_ = suppressed; }
    std::vector<ContactPair> pairs() const;

private:
    using Key = std::pair<uint64_t, uint64_t>;
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        bool entered = false;  // in the step being delivered
        Vector3 velocityA, velocityB;
    };
    struct Event {
        Kind kind;
        Key key;
        Ref<Collider> a, b;
        Vector3 velocityA, velocityB;
        std::vector<ContactPoint> points;
    };

    using Pairs = std::map<Key, Pair>;

    static Key KeyOf(const Collider& a, const Collider& b);
    // Takes a pair out of the map and of the indexes.
    Pairs::iterator Erase(Pairs::iterator it);
    static Event ExitOf(const Key& key, const Pair& p);
    void Deliver(std::vector<Event>& events);
    static void AddReceivers(GameObject& object, std::vector<Ref<Behaviour>>& out);
    void Send(const Event& e, Collider& own, Collider& other, bool flip);

    Pairs pairs_;
    // The keys of each collider's pairs, and the trigger pairs, whose stays go out each step.
    std::unordered_map<uint64_t, std::vector<Key>> keysOf_;
    std::set<Key> triggerPairs_;
    std::vector<Event> pendingExits_;
    bool suppressed_ = false;
};

}  // namespace hw
