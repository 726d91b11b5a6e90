#pragma once
#include <string>

#include "app/BotControls.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {

class BotRoute;
class GameObject;
class World;

// Watches the bot's walks: a walk whose way left does not get shorter gets the use command
// (a closed door in the way) and a step aside, and fails after a while; in the gaze modes,
// where the reticle resting on a thing halts the walk and in time uses it, the bot looks
// past what it does not mean to use.
class BotProgress {
public:
    BotProgress(World& world, BotControls& controls) : world_(world), controls_(controls) {}

    // A new stretch of the way begins (a new goal) at `at`.
    void Reset(double now, Vector3 at);
    // While walking to `target` (null for a point).
    void GlanceAside(BotIntent& intent, double now, const GameObject* target);
    // Every frame, with what the bot means to do; the failure ("stuck for 6 s at [x, y, z]")
    // once a walk has got nowhere for too long, else empty.
    std::string Watch(BotIntent& intent, double now, Vector3 at, const BotRoute& route);

    static constexpr double kStuckSeconds = 6;

private:
    bool Stuck(double now) const;

    World& world_;
    BotControls& controls_;
    Vector3 progressAt_;
    double progressTime_ = 0;
    float bestLeft_ = 0;  // the shortest way left seen since the last progress
    double lastUnstick_ = -1;
    double lastRestart_ = -1;
    double sidestepUntil_ = -1;
    float sidestepSide_ = 1;
    bool glancing_ = false;
    float glanceSide_ = 1;
    double glanceStart_ = -10;
    Ref<GameObject> seenObject_;  // under the reticle since seenSince_
    double seenSince_ = 0;
    Ref<GameObject> shutDoor_;  // the door last seen shut on this stretch of the walk
};

}  // namespace hw
