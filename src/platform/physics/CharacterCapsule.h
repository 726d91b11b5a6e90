#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/CapsuleHit.h"
#include "platform/physics/Collider.h"

namespace hw {

// Which sides of the capsule touched something during the last Move.
enum CollisionFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

// An upright capsule moved by collide-and-slide rather than by forces. It blocks dynamic
// bodies and rays like any collider, and moving colliders below its object count as part
// of it for triggers.
class CharacterCapsule : public Collider {
public:
    float height = 2.0f;  // total, caps included; may change at run time (crouching)
    float radius = 0.5f;
    Vector3 center;
    float stepOffset = 0.3f;   // highest step climbed, measured from the capsule's bottom
    float slopeLimit = 45.0f;  // degrees; steeper surfaces act as walls
    float skinWidth = 0.02f;   // gap kept to what the capsule touches

    // Moves by `motion` (world units), sliding along what it meets and climbing steps;
    // sends OnCapsuleHit for each contact to the behaviours on this object, before the
    // transform and `velocity` take the move (they show the capsule as it came in). Returns
    // the CollisionFlags of this move. Does nothing while the capsule is not in the world.
    uint32_t Move(Vector3 motion);

    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    uint32_t collisionFlags() const { return flags_; }
    // Actual displacement of the last Move divided by that frame's time.
    Vector3 velocity() const { return velocity_; }
    const std::vector<CapsuleHit>& lastHits() const { return hits_; }

    ColliderShape shape() const override;

private:
    struct Slide;
    Vector3 Depenetrate(Vector3 centre);
    Slide SlideAlong(Vector3 from, Vector3 motion, int pass, float stepTop,
                     std::vector<CapsuleHit>& hits);

    uint32_t flags_ = 0;
    float halfSegment_ = 0;  // of the move in progress
    Vector3 velocity_;
    std::vector<CapsuleHit> hits_;
};

}  // namespace hw
