#pragma once
#include <vector>

#include "platform/physics/ContactTracker.h"

namespace hw {

class ProjectSettings;
class RecordKeeper;
struct BulletWorld;
struct ColliderRecord;

// One physics step: transforms in, Bullet's step, bodies out, then the pairs that touch or
// overlap, handed to the contact tracker for the notifications.
class PhysicsStepper {
public:
    PhysicsStepper(const ProjectSettings& project, BulletWorld& bullet, RecordKeeper& records,
                   ContactTracker& tracker);

    void Step(float dt);
    long stepCount() const { return steps_; }

private:
    // On the bodies that may move in this step; false when there is none.
    bool ApplyDrag(float dt);
    void CollectTouches(std::vector<ContactTracker::Touch>& out);
    void TouchesOf(ColliderRecord& r, std::vector<ContactTracker::Touch>& out);
    void Examine(ColliderRecord& m, ColliderRecord& c, std::vector<ContactTracker::Touch>& out);

    const ProjectSettings& project_;
    BulletWorld& bullet_;
    RecordKeeper& records_;
    ContactTracker& tracker_;
    long steps_ = 0;
};

}  // namespace hw
