/*
 * Mirrors colliders and rigid bodies into Bullet and carries later edits across in batches.
 * Registration builds a record, links the component to it and resolves which body or capsule the
 * collider follows, but a new collider usually enters the world later, through PlaceFresh. Sync
 * gathers records from the fresh list, the transform watch and the shape lists, refreshes bodies
 * before colliders, then rebuilds the bodies marked dirty on the way. The lists hold raw pointers
 * to records that the two maps own, so removal has to clear a record out of them before erasing
 * it. Every placement or change also stamps the record for the current epoch.
 */
#include "platform/physics/internal/RecordKeeper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletBridge.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/RecordOrder.h"

namespace hw {

RecordKeeper::RecordKeeper(World& world, BulletWorld& bullet) : world_(world), bullet_(bullet) {
    bullet_.dynamics.setGravity(Bt(gravity_));
}

// Clears the back pointers as well, so a component that outlives the keeper gets null from
// RecordOf instead of a dangling record.
RecordKeeper::~RecordKeeper() {
    for (BodyRecord* b : bodyList_.items()) {
        if (b->inWorld) bullet_.dynamics.removeRigidBody(b->sim.get());
        b->rb->record_ = nullptr;
    }
    for (ColliderRecord* r : ordered_.items()) {
        if (r->inWorld) bullet_.Remove(*r->object);
        r->collider->record_ = nullptr;
    }
}

ColliderRecord* RecordKeeper::RecordOf(const Collider& collider) {
    return static_cast<ColliderRecord*>(collider.record_);
}

BodyRecord* RecordKeeper::RecordOf(const Rigidbody& body) {
    return static_cast<BodyRecord*>(body.record_);
}

// Looks up by address alone and reads nothing from the collider, unlike RecordOf, which follows
// the pointer kept in it.
const ColliderRecord* RecordKeeper::Find(const Collider& collider) const {
    auto it = recs_.find(&collider);
    return it != recs_.end() ? it->second.get() : nullptr;
}

// Lists a record at most once per epoch. The stored index lets RemoveCollider blank the slot
// without a search.
void RecordKeeper::Stamp(ColliderRecord& r) {
    if (r.changedIn == epoch_) return;
    r.changedIn = epoch_;
    r.changedAt = changed_.size();
    changed_.push_back(&r);
}

const std::vector<ColliderRecord*>& RecordKeeper::changed() {
    if (changedHoles_ == 0) return changed_;
    std::erase(changed_, nullptr);
    // Erasing the holes shifts later entries: with [A, null, C], C moves from 2 to 1. Without new
    // indices, a later removal would blank the wrong slot.
    for (size_t i = 0; i < changed_.size(); ++i) changed_[i]->changedAt = i;
    changedHoles_ = 0;
    return changed_;
}

void RecordKeeper::NextEpoch() {
    // Raising the number makes Changed() false for the stamped records without visiting them.
    ++epoch_;
    changed_.clear();
    changedHoles_ = 0;
}

// Numbers start at 1 and are shared by bodies and capsules; 0 is left for colliders that follow
// neither. Asking again for the same owner gives the same number.
int RecordKeeper::FamilyOf(const void* owner) {
    auto [it, added] = families_.try_emplace(owner, nextFamily_);
    if (added) ++nextFamily_;
    return it->second;
}

void RecordKeeper::SetGravity(Vector3 g) {
    gravity_ = g;
    bullet_.dynamics.setGravity(Bt(g));
    // Bullet's own setGravity passes over sleeping bodies, so each body with gravity gets the new
    // value here and is woken to react to it.
    for (BodyRecord* b : bodyList_.items())
        if (b->sim && b->rb->useGravity()) {
            b->sim->setGravity(Bt(g));
            Wake(*b);
        }
}

// ------------------------------------------------------------------ registration

void RecordKeeper::AddCollider(Collider& collider) {
    if (recs_.count(&collider)) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *owned;
    r.collider = &collider;
    r.transform = &collider.transform();
    r.serial = collider.creationSerial();
    r.trigger = collider.isTrigger();
    r.polled = !collider.reportsShapeChanges();
    r.BuildShape();
    r.version = r.transform->version();
    // Zero mass makes the object immovable for Bullet's solver. A collider on a dynamic body takes
    // part through the body's compound shape instead.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.get());
    info.m_startWorldTransform = r.pose();
    r.object = std::make_unique<btRigidBody>(info);
    recs_.emplace(&collider, std::move(owned));
    ordered_.Insert(&r);
    collider.record_ = &r;
    if (r.polled) polled_.push_back(&r);
    // CollectUnder descends only into followed children, so without this call later moves of the
    // collider would not be picked up.
    TransformWatch::Follow(*r.transform);
    // Placed in the world at the next sync or query, or by its body: a crate's collider
    // joins before the crate's body, and taking it out again to give it to the body costs
    // a walk over the whole world.
    fresh_.push_back(&r);
    ResolveFamily(r);
    // A new capsule takes over colliders on its object and below that may have followed a body or
    // nothing until now.
    if (dynamic_cast<CharacterCapsule*>(&collider)) ResolveSubtree(collider.transform());
    if (r.body) RebuildBody(*r.body);
}

bool RecordKeeper::RemoveCollider(Collider& collider) {
    auto it = recs_.find(&collider);
    if (it == recs_.end()) return false;
    ColliderRecord& r = *it->second;
    if (r.inWorld) TakeOut(r);
    BodyRecord* body = r.body;
    if (body) std::erase(body->members, &r);
    ordered_.Remove(&r);
    std::erase(fresh_, &r);
    if (Changed(r)) {
        // A hole keeps the other records' changedAt valid; changed() closes it at the next read.
        changed_[r.changedAt] = nullptr;
        ++changedHoles_;
    }
    if (r.shapePending) std::erase(shapeChanged_, &r);
    if (r.polled) std::erase(polled_, &r);
    collider.record_ = nullptr;
    // Read before the erase below destroys the record. The erase must in turn come before
    // ResolveSubtree, since ResolveFamily accepts a capsule as long as recs_ holds it.
    const bool wasCapsule = r.capsule == &collider;
    recs_.erase(it);
    if (wasCapsule) ResolveSubtree(collider.transform());
    // The body's compound refers to its members' shapes by raw pointer, so it has to be built anew
    // once one is gone.
    if (body) RebuildBody(*body);
    return true;
}

void RecordKeeper::TriggerChanged(Collider& collider) {
    auto it = recs_.find(&collider);
    if (it == recs_.end()) return;
    ColliderRecord& r = *it->second;
    r.trigger = collider.isTrigger();
    // Forced, because Place compares role, layer and family but not the trigger flag, and could
    // otherwise return early. The body is rebuilt after it as triggers are left out of its
    // compound.
    Place(r, true);
    if (r.body) RebuildBody(*r.body);
}

void RecordKeeper::AddBody(Rigidbody& body) {
    if (bodies_.count(&body)) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& b = *owned;
    b.rb = &body;
    b.serial = body.creationSerial();
    b.transform = &body.transform();
    b.family = FamilyOf(&body);
    bodies_.emplace(&body, std::move(owned));
    bodyList_.Insert(&b);
    body.record_ = &b;
    TransformWatch::Follow(*b.transform);
    // Needs the body in bodies_ already, as ResolveFamily looks it up there. The colliders join as
    // members first, so the rebuild that follows sees all of them.
    ResolveSubtree(body.transform());
    RebuildBody(b);
}

void RecordKeeper::RemoveBody(Rigidbody& body) {
    auto it = bodies_.find(&body);
    if (it == bodies_.end()) return;
    BodyRecord& b = *it->second;
    if (b.sim) {
        // Saves the motion in the component, from which RebuildBody starts a new Bullet body if
        // this one is registered again.
        body.velocity_ = Hw(b.sim->getLinearVelocity());
        body.angularVelocity_ = Hw(b.sim->getAngularVelocity());
    }
    if (b.inWorld) bullet_.dynamics.removeRigidBody(b.sim.get());
    std::vector<ColliderRecord*> members = b.members;
    // Detached before the record dies: ResolveFamily would otherwise erase the collider from the
    // member list of a destroyed body. The copy above is needed because the list goes with the
    // record.
    for (ColliderRecord* r : members) r->body = nullptr;
    bodyList_.Remove(&b);
    std::erase(dirtyBodies_, &b);
    for (auto* list : {&awake_, &woken_, &moving_}) std::erase(*list, &b);
    body.record_ = nullptr;
    bodies_.erase(it);
    for (ColliderRecord* r : members) {
        ResolveFamily(*r);
        Place(*r);
    }
    // Only the bodies its colliders went over to have changed.
    for (ColliderRecord* r : members)
        if (r->body && r->body->dirty) RebuildBody(*r->body);
}

void RecordKeeper::BodyChanged(Rigidbody& body) {
    if (auto it = bodies_.find(&body); it != bodies_.end()) RebuildBody(*it->second);
}

// ------------------------------------------------------------------ placing in the world

// Puts the record's object into the world with its current role, layer and family.
void RecordKeeper::Place(ColliderRecord& r, bool force) {
    const int role = r.currentRole();
    const int layer = r.collider->gameObject().layer();
    btRigidBody& o = *r.object;
    if (r.inWorld && !force && role == r.role && layer == r.layer && r.family == r.placedFamily)
        return;
    if (r.inWorld) TakeOut(r);
    r.role = role;
    r.layer = layer;
    r.placedFamily = r.family;
    // Only the three role bits are replaced. A kinematic trigger that was static goes from 1 to 0,
    // then 2, then 2 | 4 = 6.
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= role == kRoleKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                    : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // RebuildBody puts a BodyRecord in the same slot of its own objects, so the role in the user
    // index has to be checked before the pointer is cast.
    o.setUserPointer(&r);
    o.setUserIndex(role);
    o.setUserIndex2(r.family);
    o.setUserIndex3(layer);
    o.setWorldTransform(r.pose());
    // Bullet derives a kinematic object's velocity from the gap between these two transforms;
    // equal ones let it enter at rest.
    o.setInterpolationWorldTransform(r.pose());
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    if (role == kRoleKinematic) {
        bullet_.AddBody(o, 1, -1);
        ++kinematic_;
    } else if (stillBatch_) {
        stillBatch_->push_back(&o);
    } else {
        bullet_.AddStill(o, 1, -1);
    }
    // Forced, since the plain setter ignores a change away from DISABLE_DEACTIVATION, which a
    // collider turning from kinematic to still needs.
    o.forceActivationState(role == kRoleKinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.inWorld = true;
    Stamp(r);
}

void RecordKeeper::TakeOut(ColliderRecord& r) {
    bullet_.Remove(*r.object);
    // Goes by the role the object was placed with, so Place calls this before it overwrites
    // r.role.
    if (r.role == kRoleKinematic) --kinematic_;
    r.inWorld = false;
}

// Which body or capsule the collider moves with: the nearest on its object or above.
void RecordKeeper::ResolveFamily(ColliderRecord& r) {
    BodyRecord* body = nullptr;
    const CharacterCapsule* capsule = nullptr;
    // The nearest object with a registered body or capsule ends the walk. With a body on the
    // parent and a capsule on the grandparent, the body wins; with both on the parent, the capsule
    // does, and r.body stays null.
    for (Transform* t = r.transform; t && !body && !capsule; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (auto* cap = dynamic_cast<const CharacterCapsule*>(c.get());
                cap && (cap == r.collider || recs_.count(cap))) {
                capsule = cap;
                break;
            }
            if (auto* rb = dynamic_cast<const Rigidbody*>(c.get())) {
                if (auto it = bodies_.find(rb); it != bodies_.end()) body = it->second.get();
            }
        }
        if (capsule) body = nullptr;
    }
    if (body != r.body) {
        if (r.body) {
            std::erase(r.body->members, &r);
            // Both the body left and the body joined are only marked here; the rebuild is up to
            // the caller or the next RebuildDirtyBodies.
            MarkDirty(*r.body);
        }
        if (body) {
            InsertOrdered(body->members, &r);
            MarkDirty(*body);
        }
        r.body = body;
        Stamp(r);
    }
    const int family = body ? body->family : (capsule ? FamilyOf(capsule) : 0);
    if (capsule != r.capsule || family != r.family) Stamp(r);
    r.capsule = capsule;
    r.family = family;
}

// Walks the subtree itself, not every collider: bodies join one by one as a level loads.
void RecordKeeper::ResolveSubtree(const Transform& root) {
    std::vector<ColliderRecord*> found;
    std::vector<const Transform*> open{&root};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (const auto& c : t->gameObject().components())
            if (auto* collider = dynamic_cast<const Collider*>(c.get()))
                if (ColliderRecord* r = RecordOf(*collider)) found.push_back(r);
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
    // Creation order, as the Bullet world's own order follows from it.
    std::sort(found.begin(), found.end(), BySerial<ColliderRecord>);
    for (ColliderRecord* r : found) {
        ResolveFamily(*r);
        // Colliders not yet in the world are left to PlaceFresh, which adds the still ones in one
        // batch.
        if (r->inWorld) Place(*r);
    }
}

// ------------------------------------------------------------------ keeping up

void RecordKeeper::Refresh(ColliderRecord& r, Look look) {
    // Without look.moves the stored version stands in, so the move and scale checks below both
    // come out false.
    const uint64_t v = look.moves ? r.transform->version() : r.version;
    // A scale change bumps the version; the scale itself is only worth reading then.
    const bool reshaped = (look.shapes && !(r.collider->shape() == r.params)) ||
                          (v != r.version && !(r.transform->lossyScale() == r.scale));
    if (v == r.version && !reshaped) {
        if (look.layers && r.inWorld && r.collider->gameObject().layer() != r.layer) Place(r);
        return;
    }
    if (v != r.version) ResolveFamily(r);
    if (reshaped) {
        r.BuildShape();
        // The body's compound holds the old shape: rebuild it before anything steps.
        if (r.body) MarkDirty(*r.body);
    } else {
        // Same fields and scale, new pose: only the geometry is recomputed and the Bullet shape is
        // kept.
        r.geo = ColliderGeometry::From(r.params, r.transform->position(), r.transform->rotation(),
                                       r.scale);
    }
    r.version = v;
    Stamp(r);
    btRigidBody& o = *r.object;
    o.setWorldTransform(r.pose());
    // A kinematic object keeps its old interpolation transform, so Bullet can work out its
    // velocity from the move.
    if (r.role != kRoleKinematic) o.setInterpolationWorldTransform(r.pose());
    if (r.inWorld) bullet_.dynamics.updateSingleAabb(&o);
    NoteMovedOnBody(r);
    if (r.inWorld) Place(r);
    // Done at once because callers such as WriteBack do not rebuild dirty bodies afterwards. The
    // entry left in dirtyBodies_ is harmless, as its dirty flag is cleared by then.
    if (reshaped && r.dynamicMember()) RebuildBody(*r.body);
}

// A collider that moved on its dynamic body reshapes the body.
void RecordKeeper::NoteMovedOnBody(ColliderRecord& r) {
    if (!r.dynamicMember() || r.trigger || r.body->dirty) return;
    // Compares the pose relative to the body with the one BuildCompound stored, so a collider
    // merely carried along by its body causes no rebuild.
    const btTransform local = r.body->sim->getWorldTransform().inverse() * r.pose();
    const float turned =
        std::fabs(std::fabs(local.getRotation().dot(r.localInBody.getRotation())) - 1);
    if ((local.getOrigin() - r.localInBody.getOrigin()).length2() > 1e-10f || turned > 1e-6f)
        MarkDirty(*r.body);
}

void RecordKeeper::PlaceFresh() {
    std::vector<btCollisionObject*> still;
    stillBatch_ = &still;
    for (ColliderRecord* r : fresh_)
        if (!r->inWorld) Place(*r, true);
    // The batch is a local, so the pointer must be reset before returning. Its records already
    // count as inWorld but reach Bullet only with the call below; fresh_ is left for the caller to
    // empty.
    stillBatch_ = nullptr;
    bullet_.AddStill(still);
}

void RecordKeeper::ShapeChanged(Collider& collider) {
    ColliderRecord* r = RecordOf(collider);
    if (!r || r->shapePending) return;
    r->shapePending = true;
    shapeChanged_.push_back(r);
}

void RecordKeeper::Collect(ColliderRecord* r) {
    // A record can be reached by several routes, such as a moved parent and its moved child; the
    // mark keeps it to one refresh.
    if (r->mark == mark_) return;
    r->mark = mark_;
    collected_.push_back(r);
}

void RecordKeeper::CollectUnder(const Transform& root) {
    std::vector<const Transform*> open{&root};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (const auto& c : t->gameObject().components()) {
            if (auto* collider = dynamic_cast<const Collider*>(c.get())) {
                if (ColliderRecord* r = RecordOf(*collider)) Collect(r);
            } else if (auto* rb = dynamic_cast<const Rigidbody*>(c.get())) {
                BodyRecord* b = RecordOf(*rb);
                if (b && b->mark != mark_) {
                    b->mark = mark_;
                    collectedBodies_.push_back(b);
                }
            }
        }
        // Nothing below a transform that is not followed carries a record.
        for (const Transform* child : t->children())
            if (child->followed()) open.push_back(child);
    }
}

// Bodies first, then colliders, each in creation order, as a walk over all of them would go.
void RecordKeeper::RefreshCollected(Look look) {
    std::sort(collectedBodies_.begin(), collectedBodies_.end(), BySerial<BodyRecord>);
    // Bodies must go first for another reason: NoteMovedOnBody measures against the body's Bullet
    // transform, and a body teleported with its colliders would otherwise seem to have lost their
    // alignment.
    for (BodyRecord* b : collectedBodies_) RefreshBody(*b);
    std::sort(collected_.begin(), collected_.end(), BySerial<ColliderRecord>);
    for (ColliderRecord* r : collected_) Refresh(*r, look);
    collected_.clear();
    collectedBodies_.clear();
}

void RecordKeeper::Sync(bool shapes) {
    // Makes the marks of earlier rounds stale, so it has to precede the first Collect.
    ++mark_;
    PlaceFresh();
    for (ColliderRecord* r : fresh_) Collect(r);
    fresh_.clear();
    for (Transform* t : world_.transformWatch().Take())
        if (t) CollectUnder(*t);
    // When skipped, shapeChanged_ and its pending flags stay as they are for the next sync that
    // looks at shapes.
    if (shapes) {
        for (ColliderRecord* r : shapeChanged_) {
            r->shapePending = false;
            Collect(r);
        }
        shapeChanged_.clear();
        for (ColliderRecord* r : polled_) Collect(r);
    }
    RefreshCollected(Look{shapes, true, true});
    RebuildDirtyBodies();
}

void RecordKeeper::RefreshCapsule(const CharacterCapsule& capsule) {
    ++mark_;
    CollectUnder(capsule.transform());
    // Bodies found below the capsule are dropped unrefreshed, and so are colliders that follow
    // something else.
    collectedBodies_.clear();
    std::erase_if(collected_, [&](const ColliderRecord* r) { return r->capsule != &capsule; });
    std::sort(collected_.begin(), collected_.end(), BySerial<ColliderRecord>);
    for (ColliderRecord* r : collected_) Refresh(*r);
    collected_.clear();
}

void RecordKeeper::RefreshFresh() {
    if (fresh_.empty()) return;
    PlaceFresh();
    std::vector<ColliderRecord*> list;
    // Emptied before refreshing, so the next Sync does not take these up again as fresh.
    list.swap(fresh_);
    for (ColliderRecord* r : list) Refresh(*r);
    RebuildDirtyBodies();
}

}  // namespace hw
