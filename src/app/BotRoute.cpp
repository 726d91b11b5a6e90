/*
 * Turns a navigation path into corners walked in order. Plan fills them, Next moves the index on
 * as corners are reached, and Remaining measures from that same index, so a corner counts until
 * Next has passed it.
 */
#include "app/BotRoute.h"

#include <cmath>

#include "platform/nav/Navigation.h"

namespace hw {

namespace {
float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

void BotRoute::Plan(Vector3 from, Vector3 to) {
    goal_ = to;
    NavPath path;
    Navigation::CalculatePath(from, to, path);
    status_ = path.status;
    corners_ = path.corners;
    if (corners_.empty()) corners_ = {from, to};
    // A partial path ends where the mesh stops; the goal itself is still the aim.
    corners_.push_back(to);
    // Corner 0 is taken as the start. With no path from (0, 0) to (3, 4) on the floor, the corners
    // are start, goal, goal, and Remaining at the start gives 5 + 0 = 5.
    next_ = 1;
}

Vector3 BotRoute::Next(Vector3 at) {
    while (next_ + 1 < corners_.size() && Flat(at, corners_[next_]) < kCornerReached) ++next_;
    return next_ < corners_.size() ? corners_[next_] : goal_;
}

float BotRoute::Remaining(Vector3 at) const {
    if (next_ >= corners_.size()) return Flat(at, goal_);
    float way = Flat(at, corners_[next_]);
    for (std::size_t i = next_; i + 1 < corners_.size(); ++i)
        way += Flat(corners_[i], corners_[i + 1]);
    return way;
}

void BotRoute::Clear() {
    corners_.clear();
    next_ = 0;
    status_ = NavPathStatus::Invalid;
}

}  // namespace hw
