/*
 * Lists each changed transform once between two takes; changedSlot_ is its index in that list, or
 * -1 when it is not in it.
 */
#include "platform/core/TransformWatch.h"

#include "platform/core/Transform.h"

namespace hw {

void TransformWatch::Follow(Transform& t) {
    // Whatever is followed has its parents followed already.
    for (Transform* p = &t; p && !p->followed_; p = p->parent_) p->followed_ = true;
}

void TransformWatch::Changed(Transform& t) {
    if (t.changedSlot_ >= 0) return;
    t.changedSlot_ = static_cast<int>(changed_.size());
    changed_.push_back(&t);
}

void TransformWatch::Forget(Transform& t) {
    if (t.changedSlot_ < 0) return;
    // Erasing the entry would shift later ones away from their stored slots.
    changed_[static_cast<size_t>(t.changedSlot_)] = nullptr;
    t.changedSlot_ = -1;
}

std::vector<Transform*> TransformWatch::Take() {
    std::vector<Transform*> taken;
    taken.swap(changed_);
    // Resetting the slots lets the next change be listed again.
    for (Transform* t : taken)
        if (t) t->changedSlot_ = -1;
    return taken;
}

}  // namespace hw
