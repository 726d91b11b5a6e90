#include "platform/physics/CharacterCapsule.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"

namespace hw {

HW_REGISTER_COMPONENT(CharacterCapsule) {
    t.Field("height", &CharacterCapsule::height);
    t.Field("radius", &CharacterCapsule::radius);
    t.Field("center", &CharacterCapsule::center);
    t.Field("stepOffset", &CharacterCapsule::stepOffset);
    t.Field("slopeLimit", &CharacterCapsule::slopeLimit);
    t.Field("skinWidth", &CharacterCapsule::skinWidth);
}

namespace {
enum Pass { kUp, kSide, kDown };
constexpr int kIterations = 4;
constexpr float kTiny = 1e-6f;
constexpr float kSkinSlack = 1e-3f;  // the skin is restored once it shrinks by more than this

float Horizontal(Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}
}  // namespace

struct CharacterCapsule::Slide {
    Vector3 pos;
    uint32_t flags = 0;
    bool blockedLow = false;  // a wall low enough to be a step
    bool landed = false;      // the down pass ended on walkable ground
    float groundY = 0;        // where it landed
};

ColliderShape CharacterCapsule::shape() const {
    return ColliderShape::Capsule(center, radius, height, 1, true);
}

Vector3 CharacterCapsule::Depenetrate(Vector3 centre) {
    // Out of anything that moved into the capsule, and back to a full skin from what it
    // crept up to: sweeps that start nearer than Bullet's tolerance report a hit at once.
    auto& physics = world().Module<PhysicsWorld>();
    const float skin = std::max(skinWidth, 1e-3f);
    for (int i = 0; i < kIterations; ++i) {
        std::vector<CapsuleContact> near =
            physics.CapsuleContacts(*this, centre, skin - kSkinSlack);
        if (near.empty()) break;
        centre += near.front().normal * (skin - near.front().distance);
    }
    return centre;
}

CharacterCapsule::Slide CharacterCapsule::SlideAlong(Vector3 from, Vector3 motion, int pass,
                                                     float stepTop, std::vector<CapsuleHit>& hits) {
    auto& physics = world().Module<PhysicsWorld>();
    const float cosLimit = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const float skin = std::max(skinWidth, 1e-3f);
    Slide out;
    out.pos = from;
    Vector3 remaining = motion, lastPlane;
    bool hadPlane = false;
    float travelled = 0;
    for (int i = 0; i < kIterations; ++i) {
        const float length = remaining.magnitude();
        if (length < kTiny) break;
        const Vector3 dir = remaining / length;
        CapsuleSweep hit;
        // The sweep reaches a skin further, so that a move ending at a surface sees it.
        if (!physics.SweepCapsule(*this, out.pos, out.pos + dir * (length + skin), hit)) {
            out.pos += remaining;
            break;
        }
        // Stop a skin short of the surface, measured along its normal.
        const float approach = std::max(Vector3::Dot(-dir, hit.normal), 0.05f);
        const float move = Mathf::Clamp(hit.distance - skin / approach, 0.0f, length);
        out.pos += dir * move;
        travelled += move;
        hits.push_back({this, hit.collider, hit.point, hit.normal, dir, travelled});
        out.flags |= hit.point.y < out.pos.y - halfSegment_ - 1e-4f   ? kCollidedBelow
                     : hit.point.y > out.pos.y + halfSegment_ + 1e-4f ? kCollidedAbove
                                                                      : kCollidedSides;
        Vector3 n = hit.normal;
        // Slopes count by the face touched, so that the edge of a step holds like its top.
        const bool walkable = hit.faceNormal.y >= cosLimit - 1e-5f;
        Vector3 rest = remaining - dir * move;
        if (pass == kUp) break;  // a ceiling ends a rise
        if (pass == kDown) {
            if (walkable) {
                out.landed = true;
                out.groundY = hit.point.y;
                break;
            }
            rest = Vector3::ProjectOnPlane(rest, n);  // slide down what is too steep to stand on
            rest.y = std::min(rest.y, 0.0f);
        } else {
            // Low and too steep to walk straight up: worth trying as a step.
            if (hit.point.y <= stepTop && n.y < cosLimit) out.blockedLow = true;
            if (!walkable || hit.point.y > stepTop) {
                // Too steep or too high to climb: a vertical wall for the walk.
                const Vector3 flat{n.x, 0, n.z};
                if (flat.sqrMagnitude() > 1e-8f) n = flat.normalized();
            }
            rest = Vector3::ProjectOnPlane(rest, n);
            if (hadPlane && Vector3::Dot(rest, lastPlane) < -kTiny) {
                // Pushed back into the previous wall: follow the corner's crease.
                Vector3 crease = Vector3::Cross(lastPlane, n);
                rest = crease.sqrMagnitude() > 1e-8f
                           ? crease.normalized() * Vector3::Dot(rest, crease.normalized())
                           : Vector3{};
            }
            lastPlane = n;
            hadPlane = true;
        }
        remaining = rest;
    }
    return out;
}

uint32_t CharacterCapsule::Move(Vector3 motion) {
    auto* physics = world().FindModule<PhysicsWorld>();
    Vector3 start;
    float r = 0, half = 0;
    const bool wasGrounded = isGrounded();
    hits_.clear();
    flags_ = 0;
    const bool finite =
        std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z);
    if (!finite || !physics || !physics->PrepareCapsule(*this, start, r, half)) {
        velocity_ = {};
        return 0;
    }
    halfSegment_ = half - r;
    Vector3 pos = Depenetrate(start);
    const float stepTop = pos.y - half + std::max(stepOffset, 0.0f);
    if (motion.y > 0) {
        Slide up = SlideAlong(pos, {0, motion.y, 0}, kUp, stepTop, hits_);
        pos = up.pos;
        flags_ |= up.flags;
    }
    const Vector3 side{motion.x, 0, motion.z};
    if (side.sqrMagnitude() > kTiny * kTiny) {
        std::vector<CapsuleHit> flatHits;
        Slide walk = SlideAlong(pos, side, kSide, stepTop, flatHits);
        bool stepped = false;
        if (walk.blockedLow && stepOffset > 0 && wasGrounded && motion.y <= 0) {
            // Try the step: rise by the step offset, walk, settle onto the step's top.
            std::vector<CapsuleHit> climbHits;
            Slide rise = SlideAlong(pos, {0, stepOffset, 0}, kUp, stepTop, climbHits);
            const float lifted = rise.pos.y - pos.y;
            Slide over = SlideAlong(rise.pos, side, kSide, stepTop, climbHits);
            Slide settle =
                SlideAlong(over.pos, {0, -(lifted + skinWidth), 0}, kDown, stepTop, climbHits);
            if (lifted > skinWidth && settle.landed && settle.groundY <= stepTop + 1e-4f &&
                Horizontal(settle.pos - pos) > Horizontal(walk.pos - pos) + 1e-4f) {
                pos = settle.pos;
                flags_ |= over.flags | settle.flags | kCollidedBelow;
                hits_.insert(hits_.end(), climbHits.begin(), climbHits.end());
                stepped = true;
            }
        }
        if (!stepped) {
            pos = walk.pos;
            flags_ |= walk.flags;
            hits_.insert(hits_.end(), flatHits.begin(), flatHits.end());
        }
    }
    if (motion.y < 0) {
        Slide down = SlideAlong(pos, {0, motion.y, 0}, kDown, stepTop, hits_);
        pos = down.pos;
        flags_ |= down.flags;
    }

    // The hits go out while the move is under way: the transform and the velocity still
    // show the capsule as it came into the contacts (a push takes the speed it came with).
    if (!hits_.empty()) {
        std::vector<Ref<Behaviour>> receivers;
        for (const auto& c : gameObject().components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
        const std::vector<CapsuleHit> hits = hits_;
        for (const CapsuleHit& h : hits)
            for (const Ref<Behaviour>& ref : receivers)
                if (Behaviour* b = ref.get(); b && b->receivesCalls()) b->OnCapsuleHit(h);
        if (!alive() || !receivesCalls()) return flags_;
    }
    const Vector3 delta = pos - start;
    transform().SetPosition(transform().position() + delta);
    physics->CapsuleMoved(*this);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vector3{};
    return flags_;
}

}  // namespace hw
