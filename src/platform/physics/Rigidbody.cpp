/*
 * Keeps a body's settings and hands its motion to the world's physics module. Mass, gravity,
 * kinematic and rotation-freeze values are stored in the body first, and the physics world is told
 * only while the body holds a record. Velocities, forces and sleep go straight to the physics
 * world; without one, velocities fall back to local fields, while forces and sleep calls do
 * nothing. Enabling the body adds it there, disabling removes it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace hw {

HW_REGISTER_COMPONENT(Rigidbody) {
    t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    t.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    t.Property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::SetFreezeRotation);
    t.Operation("WakeUp", &Rigidbody::WakeUp);
    t.Operation("Sleep", &Rigidbody::Sleep);
}

namespace {
// Null when the world has no physics module, so callers test the result before using it.
PhysicsWorld* PhysicsOf(const Rigidbody& body) {
    return body.world().FindModule<PhysicsWorld>();
}
}  // namespace

void Rigidbody::SetMass(float mass) {
    // Zero, negative and NaN masses all fail the test and become 1e-6, which keeps a division by
    // mass finite.
    mass_ = mass > 0 ? mass : 1e-6f;
    if (auto* p = PhysicsOf(*this); p && record_) p->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    // Setting the same value again stops here, so the physics world isn't told of a change that
    // didn't happen.
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (auto* p = PhysicsOf(*this); p && record_) p->BodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (auto* p = PhysicsOf(*this); p && record_) p->BodyChanged(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    if (auto* p = PhysicsOf(*this); p && record_) p->BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    auto* p = PhysicsOf(*this);
    return p ? p->BodyVelocity(*this, false) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (auto* p = PhysicsOf(*this))
        p->SetBodyVelocity(*this, v, false);
    else
        velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    auto* p = PhysicsOf(*this);
    return p ? p->BodyVelocity(*this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (auto* p = PhysicsOf(*this))
        p->SetBodyVelocity(*this, w, true);
    else
        angularVelocity_ = w;
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    // The transform goes first: TeleportBody is given only the body, so the new pose must already
    // be there to be read.
    transform().SetPosition(p);
    if (auto* physics = PhysicsOf(*this)) physics->TeleportBody(*this);
}

void Rigidbody::MoveRotation(Quaternion q) {
    transform().SetRotation(q);
    if (auto* physics = PhysicsOf(*this)) physics->TeleportBody(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (auto* p = PhysicsOf(*this)) p->ApplyForce(*this, force, nullptr, mode);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // Turned from the body's axes to world axes; for a body turned 90 degrees about y, (0, 0, 10)
    // becomes (10, 0, 0).
    AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 at, ForceMode mode) {
    // The pointer is to this call's own copy of the point, so it is valid only until ApplyForce
    // returns.
    if (auto* p = PhysicsOf(*this)) p->ApplyForce(*this, force, &at, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (auto* p = PhysicsOf(*this)) p->ApplyTorque(*this, torque, mode);
}

bool Rigidbody::IsSleeping() const {
    auto* p = PhysicsOf(*this);
    return p && p->BodySleeping(*this);
}

void Rigidbody::WakeUp() {
    if (auto* p = PhysicsOf(*this)) p->SetBodySleeping(*this, false);
}

void Rigidbody::Sleep() {
    if (auto* p = PhysicsOf(*this)) p->SetBodySleeping(*this, true);
}

void Rigidbody::OnEnable() {
    world().Module<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* p = PhysicsOf(*this)) p->RemoveBody(*this);
}

}  // namespace hw
