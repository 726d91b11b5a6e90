/*
 * Stores each placement relative to the parent and works out world values on demand by walking up
 * the parent chain, with no cached world state. World setters convert into the parent's space and
 * end in the local setters, which call Touch to stamp a new version and inform the World's watch.
 * SetParent keeps the children lists, the lifecycle's roots and the object's scene in step with
 * the parent link.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hw {

namespace {
// Shared by all transforms, so each new stamp is higher than every stamp given before it,
// whichever transform it went to.
uint64_t globalTransformVersion = 1;

// An axis with zero scale cannot be inverted; it yields 0 so that no infinity or NaN gets into a
// position or scale.
Vector3 Divide(Vector3 v, Vector3 s) {
    auto safe = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}
}  // namespace

void Transform::Touch() {
    version_ = ++globalTransformVersion;
    if (followed_) world().transformWatch().Changed(*this);
}

// The newest stamp on the way to the root. With own version 5 and a parent at 9 the result is 9,
// so moving a parent needs no visit to its children.
uint64_t Transform::version() const {
    uint64_t v = version_;
    for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate below a rotated parent
// with uneven scale.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// Scales, rotates, then moves, one level at a time up to the root. Unrotated at x = 1 with scale
// 2, the point x = 3 becomes 1 + 2 * 3 = 7 in the parent's space.
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in the opposite order: outer levels first, then this position, rotation
// and scale.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Divide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(rotation()) * d;
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion r = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (dir.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starting at the new parent itself also refuses making a transform its own parent.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values have to be read before the links change, because they are computed through the
    // old parent.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    GameObject& go = gameObject();
    if (!parent_) go.world().lifecycle().RemoveRoot(go);
    DetachFromParent();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        // Parents of a followed transform must be followed too, or their moves would go
        // unreported.
        if (followed_) TransformWatch::Follow(*newParent);
        go.scene_ = newParent->gameObject().scene_;
    } else {
        go.world().lifecycle().AddRoot(go, *go.scene_);
    }
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        localScale_ = parent_ ? Divide(scale, parent_->lossyScale()) : scale;
    }
    // The local values may be unchanged, but the fresh stamp makes version() rise even when the
    // new parents carry older stamps than the former ones. It also covers the scale written
    // directly above.
    Touch();
    go.world().lifecycle().OnParentChanged(go);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "a/b/" both mean "a/b", and an empty path returns
        // this transform.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!t->parent_) return nullptr;
            t = t->parent_;
            continue;
        }
        const Transform* found = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == part) {
                // The first child of that name is taken; later siblings with the same name are not
                // tried.
                found = c;
                break;
            }
        if (!found) return nullptr;
        t = found;
    }
    return const_cast<Transform*>(t);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

}  // namespace hw
