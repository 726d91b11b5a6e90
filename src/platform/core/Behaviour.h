#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace hw {

class Collider;
struct CapsuleHit;
struct Collision;

// A component with an `enabled` flag and the engine's notifications. Per-frame calls
// arrive only while enabled and on an active object. Overrides of the notifications must
// be public (the frame loop checks at compile time which ones a type overrides).
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // OnEnable delivered and no OnDisable since: the behaviour takes notifications now. False
    // from the moment its object starts being destroyed, before the object is gone.
    bool receivesCalls() const { return enableSent_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnCapsuleHit(const CapsuleHit&) {}
    // Return true to take the root motion; otherwise the animator moves the transform.
    virtual bool OnAnimatorMove() { return false; }
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine's first step now, inside this call; it then runs on this behaviour
    // and stops when this object is deactivated or destroyed. Returns an empty handle if
    // the object is inactive (the routine is not started).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    bool started() const { return started_; }

private:
    friend class ObjectLifecycle;
    friend class FrameLoop;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableSent_ = false;  // OnEnable delivered and no OnDisable since
    bool started_ = false;
};

}  // namespace hw
