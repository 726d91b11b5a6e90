/*
 * Slides the first child between a closed place at the local origin and an open place derived from
 * its facing at the start. Each use command flips the state and starts a slide toward the matching
 * place, and further commands are ignored until that slide ends. A collision with the player ends
 * it early and leaves the drawer where it is.
 */
#include "interaction/objDrawer.h"

#include <cmath>

#include "interaction/Interactable.h"
#include "interaction/RandomClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collision.h"

namespace ward {

namespace {
constexpr float kArrived = 0.01f;
}

void objDrawer::Start() {
    _DrawerModel = transform().childCount() > 0 ? &transform().GetChild(0) : nullptr;
    audSource = GetComponent<hw::AudioSource>();
    if (!_DrawerModel) return;
    // The world-space direction is used unchanged as the model's local position.
    const hw::Vector3 f = _DrawerModel->forward();
    if (std::fabs(f.x) <= std::fabs(f.z)) {
        // When the model faces mostly along z, the result points toward -z either way: at 0.6, a
        // forward of (0, 0, 1) gives (0, 0, 0.6), which is negated, while (0, 0, -1) gives (0, 0,
        // -0.6) directly.
        _OpenPosition = f * _OpenDistance;
        if (f.z > 0) _OpenPosition = -_OpenPosition;
    } else {
        _OpenPosition = _DrawerModel->right() * _OpenDistance;
        if (f.x < 0) _OpenPosition = -_OpenPosition;
    }
    _ClosedPosition = hw::Vector3::zero();
    _DrawerModel->SetLocalPosition(_State ? _OpenPosition : _ClosedPosition);
}

void objDrawer::Action() {
    if (_Moving) return;
    StopRoutine(_MoveRoutine);
    if (_State) {
        _MoveRoutine = StartRoutine(MoveDrawer(_ClosedPosition));
        // Flipped as the slide starts, so the state names the side the drawer is heading for, not
        // the one it has reached.
        _State = false;
        RandomClip::PlayOneOf(audSource.get(), doorCloseSound, doorCloseSound2);
    } else {
        _MoveRoutine = StartRoutine(MoveDrawer(_OpenPosition));
        _State = true;
        RandomClip::PlayOneOf(audSource.get(), doorOpenSound, doorOpenSound2);
    }
}

hw::Routine objDrawer::MoveDrawer(hw::Vector3 _NextPosition) {
    _Moving = true;
    while (_DrawerModel &&
           hw::Vector3::Distance(_DrawerModel->localPosition(), _NextPosition) > kArrived) {
        // At speed 7 and 0.02 s a frame covers 14 percent of the rest, so 0.6 becomes 0.516; the
        // slide ends within 0.01 of the target without a final snap.
        _DrawerModel->SetLocalPosition(hw::Vector3::Lerp(
            _DrawerModel->localPosition(), _NextPosition, hw::Time::deltaTime() * speed));
        co_await hw::NextFrame();
    }
    _Moving = false;
    co_await hw::NextFrame();
}

void objDrawer::OnCollisionEnter(const hw::Collision& collision) {
    hw::Log::Info("Collision");
    hw::GameObject* other = collision.gameObject();
    if (other && other->CompareTag("Playr") && _Moving) {
        StopRoutine(_MoveRoutine);
        // The stopped routine no longer reaches its own reset, and with the flag left set Action
        // would refuse every later command. The state stays flipped, so the next command sends a
        // blocked drawer back.
        _Moving = false;
    }
}

void objDrawer::UnlockDrawer() {
    Interactable::SetLock(gameObject(), false);
}

void objDrawer::LockDrawer() {
    Interactable::SetLock(gameObject(), true);
}

HW_REGISTER_COMPONENT(objDrawer) {
    t.Field("_State", &objDrawer::_State);
    t.Field("_OpenDistance", &objDrawer::_OpenDistance);
    t.Field("speed", &objDrawer::speed);
    t.Field("doorOpenSound", &objDrawer::doorOpenSound);
    t.Field("doorOpenSound2", &objDrawer::doorOpenSound2);
    t.Field("doorCloseSound", &objDrawer::doorCloseSound);
    t.Field("doorCloseSound2", &objDrawer::doorCloseSound2);
    t.Operation("Action", &objDrawer::Action);
    t.Operation("UnlockDrawer", &objDrawer::UnlockDrawer);
    t.Operation("LockDrawer", &objDrawer::LockDrawer);
}

}  // namespace ward
