#pragma once
#include <cstddef>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"

namespace hw {

// The bot's way to a point over the level's navigation mesh: the path's corners, taken one
// after the other. Where the mesh has no path, the way is the straight line.
class BotRoute {
public:
    void Plan(Vector3 from, Vector3 to);
    // The point to head for from `at`, past the corners already reached.
    Vector3 Next(Vector3 at);
    // The last corner is the one ahead: nothing but the goal is left to turn at.
    // The way still to go from `at`, across the floor: to the next corner and on from it.
    float Remaining(Vector3 at) const;
    bool onLastLeg() const { return next_ + 1 >= corners_.size(); }
    NavPathStatus status() const { return status_; }
    Vector3 goal() const { return goal_; }
    bool planned() const { return !corners_.empty(); }
    void Clear();

    static constexpr float kCornerReached = 0.35f;  // m across the floor

private:
    std::vector<Vector3> corners_;
    std::size_t next_ = 0;
    Vector3 goal_;
    NavPathStatus status_ = NavPathStatus::Invalid;
};

}  // namespace hw
