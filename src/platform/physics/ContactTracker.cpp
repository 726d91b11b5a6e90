#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hw {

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

void ContactTracker::Update(std::vector<Touch> now, const Settled& settled) {
    std::vector<Event> events;
    events.swap(pendingExits_);

    std::map<Key, const Touch*> current;
    for (const Touch& t : now) current.emplace(KeyOf(*t.a, *t.b), &t);

    for (auto it = pairs_.begin(); it != pairs_.end();) {
        auto found = current.find(it->first);
        const Pair& p = it->second;
        const bool goesOn = found != current.end() ? found->second->trigger == p.trigger
                                                   : settled && p.a && p.b && settled(*p.a, *p.b);
        if (!goesOn) {
            events.push_back(ExitOf(it->first, p));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, t] : current) {
        auto [it, added] = pairs_.try_emplace(key);
        Pair& p = it->second;
        p.a = t->a;
        p.b = t->b;
        p.trigger = t->trigger;
        if (!added) continue;
        p.entered = true;
        p.velocityA = t->velocityA;
        p.velocityB = t->velocityB;
        events.push_back({t->trigger ? Kind::TriggerEnter : Kind::CollisionEnter, key, p.a, p.b,
                          t->velocityA, t->velocityB, t->points});
    }
    for (auto& [key, p] : pairs_) {
        if (p.trigger && !p.entered)
            events.push_back({Kind::TriggerStay, key, p.a, p.b, {}, {}, {}});
        p.entered = false;
    }
    Deliver(events);
}

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    return pairs_.count(KeyOf(a, b)) != 0;
}

void ContactTracker::EndPairsOf(const Collider& collider) {
    const uint64_t serial = collider.creationSerial();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == serial || it->first.second == serial) {
            if (!suppressed_) pendingExits_.push_back(ExitOf(it->first, it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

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
        if (stay && !pairs_.count(e.key)) continue;
        if (e.a && e.b) Send(e, *e.b, *e.a, true);
    }
}

void ContactTracker::AddReceivers(GameObject& object, std::vector<Ref<Behaviour>>& out) {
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
        contact.relativeVelocity = flip ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        contact.contacts = e.points;
        if (flip)
            for (ContactPoint& p : contact.contacts) p.normal = -p.normal;
    }
    for (const Ref<Behaviour>& r : receivers) {
        Behaviour* b = r.get();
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
