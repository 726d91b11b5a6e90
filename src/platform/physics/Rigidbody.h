#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hw {

// How AddForce and its relatives change a body's motion:
//   Force          newtons, spread over the next physics step (dv = F / m * dt)
//   Impulse        newton-seconds, at once (dv = F / m)
//   VelocityChange metres per second, at once, whatever the mass (dv = F)
//   Acceleration   metres per second squared over the next step, whatever the mass
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A simulated body. The colliders on its object and below it (down to another body) make
// its shape; their trigger colliders ride along. A kinematic body follows its transform
// and pushes dynamic bodies; a dynamic one moves by gravity, forces and contacts and writes
// its transform after each physics step. Moving the transform of a dynamic body teleports
// it (its velocity stays).
class Rigidbody : public Behaviour {
public:
    float drag = 0.0f;  // linear: v *= 1 / (1 + drag * dt) every step
    float angularDrag = 0.05f;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports the body (and its transform) at once.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // `force` in the body's own axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Pushes at a world point, which also turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class RecordKeeper;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    // Kept while the body is not in the physics world (inactive, disabled).
    Vector3 velocity_;
    Vector3 angularVelocity_;
    void* record_ = nullptr;
};

}  // namespace hw
