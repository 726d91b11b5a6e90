#include "player/RBCharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FadeLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace ward {

namespace {
constexpr const char* kPlatformTag = "PlayerPlatform";

// Within this angle of straight up or down the view's own forward says nothing reliable
// about the heading: a head bob tipping it past vertical would flip it.
constexpr float kNearVerticalCos = 0.9848f;  // cos 10°

hw::Vector3 Flat(hw::Vector3 v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace

void RBCharacterController::Awake() {
    _CC = GetComponent<hw::CharacterCapsule>();
    PlaceGroundCheck();
    _walkSpeed = _maxSpeed;
    _runSpeed = _maxSpeed + _addMaxSpeedRun;
    StopRoutine(FadeSpeedRoutine);
    _actMaxSpeed = _maxSpeed;
}

void RBCharacterController::Update() {
    if (!_CC) return;
    if (!active) {
        _CC->Move(hw::Vector3::zero());
        return;
    }
    CheckGround();

    hw::Vector3 v = hw::Vector3(_MoveInput.x, 0, _MoveInput.y) * _acceleration;
    if (v.magnitude() > _actMaxSpeed) v = v.normalized() * _actMaxSpeed;
    if (_dampXMovement) {
        v.x *= 0.5f;
        if (v.z < 0) v.z /= 3.0f;
    }

    hw::Vector3 forward = hw::Vector3::forward();
    hw::Vector3 right = hw::Vector3::right();
    if (hw::Camera* cam = hw::Camera::main()) {
        right = Flat(cam->transform().right()).normalized();
        const hw::Vector3 view = cam->transform().forward();
        // Near straight down (or up) the heading is the one at right angles to the view's
        // right, which stays level however far the view tips.
        forward = std::abs(view.y) < kNearVerticalCos
                      ? Flat(view).normalized()
                      : hw::Vector3::Cross(right, hw::Vector3::up());
    }
    hw::Vector3 w = forward * v.z + right * v.x;
    w.y += _Gravity;
    _CC->Move(w * hw::Time::deltaTime());
}

// 0.1 m above the capsule's bottom where it is now, so a player who spawned in the air,
// rides a lift or crouches is checked where he stands.
// A capsule lower than its width (a deep crouch) is a ball: its bottom is a radius down.
void RBCharacterController::PlaceGroundCheck() {
    const float halfHeight = _CC ? std::max(_CC->height * 0.5f, _CC->radius) : 0.0f;
    const hw::Vector3 center = _CC ? _CC->center : hw::Vector3::zero();
    _GroundCheckPosition =
        transform().TransformPoint(center) - hw::Vector3(0, halfHeight - 0.1f, 0);
}

void RBCharacterController::CheckGround() {
    PlaceGroundCheck();
    _isGrounded =
        hw::Physics::CheckSphere(_GroundCheckPosition, GroundDistance,
                                 static_cast<uint32_t>(Ground), hw::QueryTriggers::Ignore);
}

void RBCharacterController::FixedUpdate() {
    if (_CC && active) CheckGround();
}

void RBCharacterController::OnTriggerStay(hw::Collider& other) {
    if (_onPlatform || !other.CompareTag(kPlatformTag)) return;
    _onPlatform = true;
    transform().SetParent(&other.transform(), true);
    hw::Log::Info("OnPlatform");
}

void RBCharacterController::OnTriggerExit(hw::Collider& other) {
    if (!_onPlatform || !other.CompareTag(kPlatformTag)) return;
    _onPlatform = false;
    transform().SetParent(nullptr, true);
    hw::Log::Info("LeavePlatform");
}

void RBCharacterController::SetSpeed(float NewSpeed) {
    StopRoutine(FadeSpeedRoutine);
    _actMaxSpeed = NewSpeed;
}

void RBCharacterController::RunSpeed() {
    SetSpeed(_runSpeed);
}

void RBCharacterController::WalkSpeed() {
    SetSpeed(_walkSpeed);
}

void RBCharacterController::FadeToSpeed(bool walkSpeed, float aTime) {
    StopRoutine(FadeSpeedRoutine);
    FadeSpeedRoutine = StartRoutine(FadeSpeed(walkSpeed ? _walkSpeed : _runSpeed, aTime));
}

hw::Routine RBCharacterController::FadeSpeed(float aValue, float aTime) {
    return hw::FadeValue(_actMaxSpeed, aValue, aTime,
                         [this](float speed) { _actMaxSpeed = speed; });
}

HW_REGISTER_COMPONENT(RBCharacterController) {
    t.Field("active", &RBCharacterController::active);
    t.Field("_acceleration", &RBCharacterController::_acceleration);
    t.Field("_maxSpeed", &RBCharacterController::_maxSpeed);
    t.Field("_addMaxSpeedRun", &RBCharacterController::_addMaxSpeedRun);
    t.Field("GroundDistance", &RBCharacterController::GroundDistance);
    t.Field("Ground", &RBCharacterController::Ground);
    t.Field("_isGrounded", &RBCharacterController::_isGrounded);
    t.Field("_Gravity", &RBCharacterController::_Gravity);
    t.Field("_onPlatform", &RBCharacterController::_onPlatform);
    t.Field("_dampXMovement", &RBCharacterController::_dampXMovement);
    t.Operation("Move", &RBCharacterController::Move);
    t.Operation("SetSpeed", &RBCharacterController::SetSpeed);
    t.Operation("RunSpeed", &RBCharacterController::RunSpeed);
    t.Operation("WalkSpeed", &RBCharacterController::WalkSpeed);
    t.Operation("Enable", &RBCharacterController::Enable);
    t.Operation("Disable", &RBCharacterController::Disable);
}

}  // namespace ward
