/*
 * Compares each step's touching pairs with the remembered ones and turns the differences into
 * enter, stay and exit calls on behaviours. Update builds the full event list and brings the pair
 * map and its two indexes up to date before Deliver runs any handler, because handlers may call
 * back in and end pairs. Pairs ended between updates wait in pendingExits_ and lead the next
 * batch, unless FlushExitsOf sends them sooner. Events and pairs hold colliders through Ref, so
 * each delivery can check that both sides still exist.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hw {

// The lower serial goes first, so both argument orders give one key: serials 7 and 3 make {3, 7}
// either way.
ContactTracker::Key ContactTracker::KeyOf(const Collider& a, const Collider& b) {
    uint64_t x = a.creationSerial(), y = b.creationSerial();
    return x < y ? Key{x, y} : Key{y, x};
}

ContactTracker::Event ContactTracker::ExitOf(const Key& key, const Pair& p) {
    return {p.trigger ? Kind::TriggerExit : Kind::CollisionExit,
            key,
            p.a,
            p.b,
            p.velocityA,
            p.velocityB,
            {}};
}

ContactTracker::Pairs::iterator ContactTracker::Erase(Pairs::iterator it) {
    // This refers into the map node itself, so pairs_.erase has to stay last; the index clean-up
    // above it still reads the key.
    const Key& key = it->first;
    for (uint64_t serial : {key.first, key.second})
        if (auto keys = keysOf_.find(serial); keys != keysOf_.end()) {
            std::erase(keys->second, key);
            if (keys->second.empty()) keysOf_.erase(keys);
        }
    triggerPairs_.erase(key);
    return pairs_.erase(it);
}

// Works in a fixed sequence: waiting exits, exits of pairs that stopped touching, enters, stays,
// then delivery. Moving any of these changes the order handlers see.
void ContactTracker::Update(std::vector<Touch> now, const std::vector<const Collider*>& changed) {
    std::vector<Event> events;
    // Swapping empties the member, so exits queued by handlers during this delivery wait for the
    // next one instead of growing the list being walked.
    events.swap(pendingExits_);

    std::map<Key, const Touch*> current;
    // The map points into `now`, which lives until the function returns. If a pair is listed
    // twice, the first touch counts.
    for (const Touch& t : now) current.emplace(KeyOf(*t.a, *t.b), &t);

    // Only a pair with a changed collider can have ended; in the pairs' order.
    std::vector<Key> open;
    for (const Collider* c : changed)
        if (auto keys = keysOf_.find(c->creationSerial()); keys != keysOf_.end())
            open.insert(open.end(), keys->second.begin(), keys->second.end());
    // Current pairs join the candidates so that one whose trigger flag changed is noticed too.
    // Duplicates, such as a pair whose two colliders both changed, go after the sort.
    for (const auto& entry : current) open.push_back(entry.first);
    std::sort(open.begin(), open.end());
    open.erase(std::unique(open.begin(), open.end()), open.end());
    for (const Key& key : open) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        auto found = current.find(key);
        // A pair that still touches but switched between trigger and collision ends here with an
        // exit of its old kind; the loop below then adds it afresh with an enter of the new kind.
        if (found != current.end() && found->second->trigger == it->second.trigger) continue;
        events.push_back(ExitOf(it->first, it->second));
        Erase(it);
    }
    for (auto& [key, t] : current) {
        auto [it, added] = pairs_.try_emplace(key);
        Pair& p = it->second;
        p.a = t->a;
        p.b = t->b;
        p.trigger = t->trigger;
        // A continuing pair keeps the velocities from its enter, and its later exit reports those
        // same values.
        if (!added) continue;
        keysOf_[key.first].push_back(key);
        keysOf_[key.second].push_back(key);
        if (t->trigger) triggerPairs_.insert(key);
        p.entered = true;
        p.velocityA = t->velocityA;
        p.velocityB = t->velocityB;
        events.push_back({t->trigger ? Kind::TriggerEnter : Kind::CollisionEnter, key, p.a, p.b,
                          t->velocityA, t->velocityB, t->points});
    }
    for (const Key& key : triggerPairs_) {
        const Pair& p = pairs_.at(key);
        // A trigger pair gets no stay in the step it entered; its first stay comes with the next
        // Update.
        if (!p.entered) events.push_back({Kind::TriggerStay, key, p.a, p.b, {}, {}, {}});
    }
    // Must happen before delivery: a handler may end one of these pairs, and at() would then
    // throw.
    for (const auto& entry : current) pairs_.at(entry.first).entered = false;
    Deliver(events);
}

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    return pairs_.count(KeyOf(a, b)) != 0;
}

void ContactTracker::EndPairsOf(const Collider& collider) {
    auto keys = keysOf_.find(collider.creationSerial());
    if (keys == keysOf_.end()) return;
    // A copy, since Erase removes keys from the indexed vector and drops the vector itself once it
    // is empty.
    std::vector<Key> ending = keys->second;
    std::sort(ending.begin(), ending.end());
    for (const Key& key : ending) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        // While suppressed the pair is still forgotten, just without an exit.
        if (!suppressed_) pendingExits_.push_back(ExitOf(it->first, it->second));
        Erase(it);
    }
}

// Matching events leave the queue before any handler runs, so none goes out twice. While
// suppressed they are taken out and dropped.
void ContactTracker::FlushExitsOf(const Collider& collider) {
    std::vector<Event> mine;
    std::erase_if(pendingExits_, [&](Event& e) {
        if (e.a.get() != &collider && e.b.get() != &collider) return false;
        mine.push_back(std::move(e));
        return true;
    });
    if (!suppressed_) Deliver(mine);
}

std::vector<ContactPair> ContactTracker::pairs() const {
    std::vector<ContactPair> out;
    for (auto& [key, p] : pairs_)
        if (p.a && p.b) out.push_back({p.a.get(), p.b.get(), p.trigger});
    return out;
}

void ContactTracker::Deliver(std::vector<Event>& events) {
    for (const Event& e : events) {
        // Every enter goes out to both sides (its exit follows, even when a handler ends the
        // pair at once); a stay of a pair that ended meanwhile says nothing.
        const bool stay = e.kind == Kind::TriggerStay;
        if (stay && !pairs_.count(e.key)) continue;
        if (!e.a || !e.b) continue;
        Send(e, *e.a, *e.b, false);
        // The first side's handlers may have ended the pair, so a stay is checked again before the
        // second side hears of it.
        if (stay && !pairs_.count(e.key)) continue;
        if (e.a && e.b) Send(e, *e.b, *e.a, true);
    }
}

void ContactTracker::AddReceivers(GameObject& object, std::vector<Ref<Behaviour>>& out) {
    // Collected as Refs before any call, because a handler may destroy behaviours or change the
    // component list.
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
}

void ContactTracker::Send(const Event& e, Collider& own, Collider& other, bool flip) {
    const bool collision = e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionExit;
    std::vector<Ref<Behaviour>> receivers;
    AddReceivers(own.gameObject(), receivers);
    // A collision also reaches the object of the body the collider belongs to.
    if (Rigidbody* body = collision ? own.attachedRigidbody() : nullptr;
        body && &body->gameObject() != &own.gameObject())
        AddReceivers(body->gameObject(), receivers);
    Ref<Collider> otherRef(other), ownRef(own);
    Collision contact;
    if (collision) {
        contact.collider = &other;
        contact.ownCollider = &own;
        // Seen from the receiver: with A at 3 and B at 1 along an axis, A's side reads 2 and B's
        // side reads -2. The stored normals point towards A, so B's side gets them negated.
        contact.relativeVelocity = flip ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        contact.contacts = e.points;
        if (flip)
            for (ContactPoint& p : contact.contacts) p.normal = -p.normal;
    }
    for (const Ref<Behaviour>& r : receivers) {
        Behaviour* b = r.get();
        // Checked before each call, as an earlier receiver may have destroyed or disabled this
        // one, or destroyed either collider.
        if (!b || !b->receivesCalls() || !otherRef || !ownRef) continue;
        switch (e.kind) {
            case Kind::TriggerEnter:
                b->OnTriggerEnter(other);
                break;
            case Kind::TriggerStay:
                b->OnTriggerStay(other);
                break;
            case Kind::TriggerExit:
                b->OnTriggerExit(other);
                break;
            case Kind::CollisionEnter:
                b->OnCollisionEnter(contact);
                break;
            case Kind::CollisionExit:
                b->OnCollisionExit(contact);
                break;
        }
    }
}

}  // namespace hw
