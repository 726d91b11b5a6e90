#include "app/BotProgress.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "app/BotRoute.h"
#include "app/BotSight.h"
#include "app/GoalCheck.h"
#include "platform/core/World.h"

namespace hw {

namespace {
constexpr double kUnstickAfter = 1.5;  // a closed door in the way gets the use command
constexpr double kRestartAfter = 0.6;
constexpr float kProgress = 0.3f;  // m that count as getting somewhere
constexpr double kSidestepSeconds = 0.8;
constexpr float kSidestepDegrees = 75;
constexpr float kGlanceDegrees = 35;
constexpr double kGlanceSeconds = 1.0;  // eyes kept down after looking past something
constexpr double kStare = 2.0;          // a dwell has used what it rests on by then

// Tenths of a metre; rounded before printing, so that a hair below zero reads 0, not -0.0.
std::string Point(Vector3 p) {
    auto tenths = [](float v) { return std::round(v * 10.0f) / 10.0f + 0.0f; };
    std::ostringstream s;
    s << "[" << tenths(p.x) << ", " << tenths(p.y) << ", " << tenths(p.z) << "]";
    return s.str();
}
}  // namespace

void BotProgress::Reset(double now, Vector3 at) {
    progressAt_ = at;
    progressTime_ = now;
    bestLeft_ = std::numeric_limits<float>::max();
    lastUnstick_ = now;
    lastRestart_ = now;
}

bool BotProgress::Stuck(double now) const {
    return now - progressTime_ >= kUnstickAfter;
}

// A shut door it lets the dwell open; an open leaf that a stuck walk runs into it lets close
// once, so that it opens away from the player. A dwell has used what it rests on once; a
// thing still in sight after that is looked away from and back at.
void BotProgress::GlanceAside(BotIntent& intent, double now, const GameObject* target) {
    const bool gaze = controls_.mode() == 2 || controls_.mode() == 3;
    GameObject* seen = gaze ? BotSight::Seen(world_) : nullptr;
    if (seen != seenObject_.get()) {
        seenObject_ = seen;
        seenSince_ = now;
    }
    bool aside = seen && !(target && BotSight::Sees(world_, *target));
    if (aside && BotSight::ClosedDoor(*seen)) {
        shutDoor_ = seen;
        aside = false;
    }
    if (aside && Stuck(now) && shutDoor_.get() != seen) aside = false;
    if (seen && now - seenSince_ > kStare) aside = true;
    if (aside && !glancing_) {
        glanceSide_ = -glanceSide_;
        glanceStart_ = now;
    }
    glancing_ = aside;
    // First the eyes go down to the floor just ahead; what is still in sight then, aside.
    intent.lookDown = glancing_ || now - glanceStart_ < kGlanceSeconds;
    if (glancing_ && now - glanceStart_ > kGlanceSeconds / 4)
        intent.heading += glanceSide_ * kGlanceDegrees;
}

std::string BotProgress::Watch(BotIntent& intent, double now, Vector3 at, const BotRoute& route) {
    // Progress is the way left getting shorter (a step aside is none), or, off a route,
    // getting anywhere.
    const float left = route.planned() ? route.Remaining(at) : -1;
    const bool progress =
        left >= 0 ? left <= bestLeft_ - kProgress : GoalCheck::Flat(at, progressAt_) >= kProgress;
    if (!intent.walk || progress) {
        progressAt_ = at;
        progressTime_ = now;
        bestLeft_ = left >= 0 ? left : std::numeric_limits<float>::max();
        shutDoor_ = nullptr;
        return {};
    }
    const double stuck = now - progressTime_;
    if (stuck >= kStuckSeconds) {
        std::ostringstream s;
        s << "stuck for " << kStuckSeconds << " s at " << Point(at);
        return s.str();
    }
    // Not while the reticle rests on something: that dwell is what gets a gaze walk going.
    if (stuck >= kRestartAfter && now - lastRestart_ >= kRestartAfter && !BotSight::Seen(world_)) {
        controls_.RestartWalk();
        lastRestart_ = now;
    }
    if (stuck >= kUnstickAfter && now - lastUnstick_ >= kUnstickAfter) {
        intent.use = true;
        intent.pitch = 0;
        lastUnstick_ = now;
        // Something the mesh does not know of (a body, a parked car): a step to one side,
        // the other side the next time.
        sidestepSide_ = -sidestepSide_;
        sidestepUntil_ = now + kSidestepSeconds;
    }
    if (now < sidestepUntil_) intent.heading += sidestepSide_ * kSidestepDegrees;
    return {};
}

}  // namespace hw
