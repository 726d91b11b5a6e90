/*
 * Moves an agent along a corner path on the navigation mesh. SetDestination computes a path and
 * hands it to SetPath, which stores it and picks the corner to head for in next_. Step then
 * consumes any speed set by the game, applies the ramp and braking, walks corner by corner through
 * the mesh's surface moves and writes the transform and the resulting velocity. RemainingFrom and
 * BrakedSpeed are shared by Step and desiredVelocity, so what the agent reports and what it does
 * follow the same stopping rule.
 */
#include "platform/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavModule.h"

namespace hw {

HW_REGISTER_COMPONENT(NavAgent) {
    t.Field("speed", &NavAgent::speed);
    t.Field("angularSpeed", &NavAgent::angularSpeed);
    t.Field("acceleration", &NavAgent::acceleration);
    t.Field("stoppingDistance", &NavAgent::stoppingDistance);
    t.Field("autoBraking", &NavAgent::autoBraking);
    t.Field("radius", &NavAgent::radius);
    t.Field("height", &NavAgent::height);
    // Goes through the setter, so that stopping the agent this way also clears its ramp and
    // velocity.
    t.Property("isStopped", &NavAgent::isStopped, &NavAgent::SetIsStopped);
    t.Operation("SetDestination", &NavAgent::SetDestination);
    t.Operation("Warp", &NavAgent::Warp);
    t.Operation("ResetPath", &NavAgent::ResetPath);
}

namespace {

// A corner counts as reached this close; surface moves end within float noise of their goal.
constexpr float kCornerReached = 0.01f;
// Walking exactly the way left to the stopping point can leave a float's rounding of it
// (1e-7 m at 1 m): that counts as there, or the agent would want its full speed forever.
constexpr float kStopReached = 1e-4f;

float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Projects p onto the segment and clamps to its ends. A segment of no length is treated as the
// point a. In x and z, p (3, 4) against (0, 0) to (2, 0) clamps to (2, 0), about 4.12 away.
float FlatDistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float len2 = abx * abx + abz * abz;
    float t = len2 > 0 ? ((p.x - a.x) * abx + (p.z - a.z) * abz) / len2 : 0;
    t = Mathf::Clamp01(t);
    return std::hypot(p.x - (a.x + abx * t), p.z - (a.z + abz * t));
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void NavAgent::OnEnable() {
    module_ = &world().Module<NavModule>();
    module_->Register(*this);
}

// The path and the stopped flag are kept, so an agent enabled again carries on along its old path,
// starting from rest.
void NavAgent::OnDisable() {
    if (module_) module_->Unregister(*this);
    module_ = nullptr;
    setVelocity_.reset();
    velocity_ = Vector3::zero();
    ownSpeed_ = 0;
}

const NavMesh* NavAgent::Mesh() const {
    // While disabled there is no cached module, so path queries look it up in the world. An
    // unbaked mesh counts as none.
    const NavModule* nav = module_ ? module_ : world().FindModule<NavModule>();
    return nav && nav->mesh().baked() ? &nav->mesh() : nullptr;
}

bool NavAgent::CalculatePath(Vector3 target, NavPath& path) const {
    if (const NavMesh* mesh = Mesh())
        return mesh->CalculatePath(transform().position(), target, path);
    // Cleared so that the caller can't go on using corners from an earlier query.
    path.Clear();
    return false;
}

bool NavAgent::SetDestination(Vector3 target) {
    NavPath found;
    if (!CalculatePath(target, found)) {
        ResetPath();
        return false;
    }
    return SetPath(found);
}

bool NavAgent::SetPath(const NavPath& path) {
    if (path.status == NavPathStatus::Invalid || path.corners.empty()) {
        ResetPath();
        return false;
    }
    // A caller may pass in path() itself, to pick the nearest leg again without a copy.
    if (&path != &path_) path_ = path;
    const std::vector<Vector3>& c = path_.corners;
    next_ = 0;
    if (c.size() > 1) {
        const Vector3 at = transform().position();
        float best = FlatDistanceToSegment(at, c[0], c[1]);
        // next_ is the far end of the nearest leg. With corners (0, 0), (10, 0), (10, 10) and the
        // agent at (10, 4), the first leg is 4 away and the second 0, so next_ becomes 2. Ties
        // keep the earlier leg; a path of one corner keeps 0.
        next_ = 1;
        for (size_t i = 1; i + 1 < c.size(); ++i) {
            const float d = FlatDistanceToSegment(at, c[i], c[i + 1]);
            if (d < best) {
                best = d;
                next_ = i + 1;
            }
        }
    }
    return true;
}

void NavAgent::ResetPath() {
    path_.Clear();
    next_ = 0;
}

Vector3 NavAgent::destination() const {
    return hasPath() ? path_.corners.back() : transform().position();
}

float NavAgent::remainingDistance() const {
    return hasPath() ? RemainingFrom(transform().position()) : 0.0f;
}

float NavAgent::RemainingFrom(Vector3 from) const {
    const std::vector<Vector3>& c = path_.corners;
    // Step moves next_ past the end after the last corner, while the path itself stays set.
    if (next_ >= c.size()) return 0;
    float sum = Flat(from, c[next_]);
    for (size_t i = next_; i + 1 < c.size(); ++i) sum += Flat(c[i], c[i + 1]);
    return sum;
}

// From v² = 2as: with an acceleration of 8 and 1 m left the limit is 4 m/s. A negative distance
// counts as 0, which keeps the square root defined.
float NavAgent::BrakedSpeed(float wanted, float toStop) const {
    // The speed from which `acceleration` still brings the agent to rest in time.
    if (autoBraking && acceleration > 0)
        return std::min(wanted, std::sqrt(2 * acceleration * std::max(toStop, 0.0f)));
    return wanted;
}

Vector3 NavAgent::velocity() const {
    return setVelocity_ ? *setVelocity_ : velocity_;
}

void NavAgent::SetVelocity(Vector3 v) {
    setVelocity_ = v;
}

// Uses the full `speed` rather than the current ramp, and steers for the first corner not yet
// reached, which also keeps d well above zero in the division.
Vector3 NavAgent::desiredVelocity() const {
    if (stopped_ || !hasPath()) return Vector3::zero();
    const Vector3 at = transform().position();
    const float toStop = RemainingFrom(at) - stoppingDistance;
    if (toStop <= kStopReached) return Vector3::zero();
    for (size_t i = next_; i < path_.corners.size(); ++i) {
        const Vector3 corner = path_.corners[i];
        const float d = Flat(at, corner);
        if (d <= kCornerReached) continue;
        const Vector3 dir{(corner.x - at.x) / d, 0, (corner.z - at.z) / d};
        return dir * BrakedSpeed(speed, toStop);
    }
    return Vector3::zero();
}

// Resuming ramps up from zero again, as the ramp is cleared here.
void NavAgent::SetIsStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) {
        ownSpeed_ = 0;
        velocity_ = Vector3::zero();
    }
}

bool NavAgent::Warp(Vector3 position) {
    const NavMesh* mesh = Mesh();
    if (!mesh) return false;
    // A move from a point to itself just places it on the surface. This is tried before anything
    // is changed, so a failure leaves position and path alone.
    const std::optional<Vector3> onMesh = mesh->MoveAlongSurface(position, position);
    if (!onMesh) return false;
    transform().SetPosition(*onMesh);
    ResetPath();
    ownSpeed_ = 0;
    velocity_ = Vector3::zero();
    return true;
}

bool NavAgent::isOnNavMesh() const {
    const NavMesh* mesh = Mesh();
    const Vector3 at = transform().position();
    return mesh && mesh->MoveAlongSurface(at, at).has_value();
}

void NavAgent::Step(const NavMesh& mesh, float dt) {
    // Taken before the early returns, so a set velocity lasts for one step at most, even if the
    // agent is stopped or has no path.
    const std::optional<Vector3> set = std::exchange(setVelocity_, std::nullopt);
    velocity_ = Vector3::zero();
    if (stopped_ || !hasPath()) {
        ownSpeed_ = 0;
        return;
    }
    // Also rejects NaN. A frame without time keeps the ramp, and the division by dt below stays
    // valid.
    if (!(dt > 0)) return;
    Transform& t = transform();
    const Vector3 start = t.position();
    const float toStop = RemainingFrom(start) - stoppingDistance;
    if (toStop <= kStopReached) {
        ownSpeed_ = 0;
        return;
    }

    float wanted;
    if (set) {
        // Just the horizontal magnitude is used; the path decides the direction.
        wanted = Finite(*set) ? std::hypot(set->x, set->z) : 0.0f;
    } else {
        wanted = Mathf::MoveTowards(ownSpeed_, speed, std::max(acceleration, 0.0f) * dt);
    }
    const float s = BrakedSpeed(wanted, toStop);
    // A set velocity leaves the ramp untouched. Otherwise the braked value is stored, so the next
    // step accelerates from the speed really allowed.
    if (!set) ownSpeed_ = s;

    // Corner by corner, so that the agent never cuts one; the stopping point caps the walk.
    float budget = std::min(s * dt, toStop);
    Vector3 p = start;
    const std::vector<Vector3>& c = path_.corners;
    while (budget > 0 && next_ < c.size()) {
        const Vector3 corner = c[next_];
        const float d = Flat(p, corner);
        // With budget above zero, d = 0 counts as reached, so budget / d never divides by zero.
        // With 0.07 m of budget and a corner 0.05 m away, the agent takes the corner and spends
        // the other 0.02 m on the next leg.
        const bool reaches = d <= budget;
        const Vector3 goal = reaches ? corner : p + (corner - p) * (budget / d);
        const std::optional<Vector3> moved = mesh.MoveAlongSurface(p, goal);
        if (!moved) break;  // not on the mesh: nothing to walk on
        p = *moved;
        if (Flat(p, goal) > kCornerReached) break;  // held up by the mesh's edge
        if (!reaches) break;
        ++next_;
        budget -= d;
    }

    const Vector3 moved = p - start;
    // Vector equality is approximate: a move shorter than 1e-5 m is dropped and the velocity stays
    // zero.
    if (moved == Vector3::zero()) return;
    t.SetPosition(p);
    // Measured from the distance covered, so an agent held up at an edge reports less than it
    // wanted.
    velocity_ = moved / dt;
    const Vector3 heading{moved.x, 0, moved.z};
    // A purely vertical move has no heading to look along, so the rotation is kept.
    if (heading.sqrMagnitude() > 1e-12f)
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(heading),
                                                angularSpeed * dt));
}

}  // namespace hw
