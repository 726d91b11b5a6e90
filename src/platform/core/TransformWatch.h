#pragma once
#include <vector>

namespace hw {

class Transform;

// The transforms a module follows (the physics world: those carrying its colliders and
// bodies, and every transform above them), and which of them moved or changed layer since it
// last looked. A frame then costs what changed, not what exists.
class TransformWatch {
public:
    // Follows `t`, and with it every transform above it.
    static void Follow(Transform& t);
    // Told by a followed transform that it, or its object's layer, changed.
    void Changed(Transform& t);
    // The transform goes away: it is no longer handed out.
    void Forget(Transform& t);
    // The followed transforms changed since the last take, in the order of their first change;
    // entries of transforms gone meanwhile are null.
    std::vector<Transform*> Take();
    bool empty() const { return changed_.empty(); }

private:
    std::vector<Transform*> changed_;
};

}  // namespace hw
