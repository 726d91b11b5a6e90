#pragma once
#include <cstddef>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"

namespace hw {

class NavModule;

// Walks its object over the scene's navigation mesh along its current path, once a frame
// after animation, turning towards where it goes. The speed of a step is that of a velocity
// the game set in the frame (the enemies feed in their root motion), else `speed`, reached
// at `acceleration`; the direction always comes from the path. Distances along the path are
// measured across the ground plan (x and z), as the mesh moves work.
class NavAgent : public Behaviour {
public:
    float speed = 3.5f;             // m/s, when no velocity was set for the frame
    float angularSpeed = 120.0f;    // degrees per second
    float acceleration = 8.0f;      // m/s², towards `speed` and when braking
    float stoppingDistance = 0.0f;  // the agent halts this far before the end of its path
    bool autoBraking = true;        // slow down so as to come to rest at the stopping point
    // Kept for the level's agent settings; the mesh itself is baked for the scene's agent.
    float radius = 0.3f;
    float height = 1.8f;

    void OnEnable() override;
    void OnDisable() override;

    // A path from the agent's position to `target`, as the agent would walk it; true when
    // not Invalid. The agent's own path stays as it is.
    bool CalculatePath(Vector3 target, NavPath& path) const;
    // Calculates a path to `target` and follows it, a partial one too. False, and no path,
    // when the agent or the target is not near the mesh.
    bool SetDestination(Vector3 target);
    // Follows `path` from its leg nearest to the agent, so that handing an older path in
    // again does not send the agent back to where that path began. False, and no path,
    // for an Invalid one.
    bool SetPath(const NavPath& path);
    void ResetPath();
    const NavPath& path() const { return path_; }
    bool hasPath() const { return !path_.corners.empty(); }
    NavPathStatus pathStatus() const { return path_.status; }
    // The end of the path; the agent's own position when it has none.
    Vector3 destination() const;
    // What is left of the path: to the next corner, then corner to corner; 0 without one.
    float remainingDistance() const;

    // Set: the speed of this frame's step (the magnitude across the ground plan; a value
    // that is not finite counts as standing still). Read: the last step's actual motion,
    // or the value set since.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Where the agent wants to go now at its own speed (with braking); zero when it has
    // nowhere to go.
    Vector3 desiredVelocity() const;

    // A stopped agent keeps its path but does not move or turn until resumed.
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);

    // Puts the agent at the mesh point nearest to `position` and drops its path. False, and
    // nothing changes, when no mesh is near.
    bool Warp(Vector3 position);
    bool isOnNavMesh() const;

private:
    friend class NavModule;
    // One frame's move; `dt` is the frame's scaled time.
    void Step(const NavMesh& mesh, float dt);
    const NavMesh* Mesh() const;
    float RemainingFrom(Vector3 from) const;
    float BrakedSpeed(float wanted, float toStop) const;

    NavPath path_;
    size_t next_ = 0;     // the corner the agent heads for
    float ownSpeed_ = 0;  // the ramp towards `speed`
    Vector3 velocity_;    // the last step's motion
    std::optional<Vector3> setVelocity_;
    bool stopped_ = false;
    NavModule* module_ = nullptr;  // registered with while enabled
};

}  // namespace hw
