/*
 * Keeps ammunition as a loaded magazine plus a reserve and fires from it. Changes to the count end
 * in UpdateAmmo, which refills an empty magazine and redraws the text. Shoot spends a round,
 * alarms enemies in earshot from the list built in Start, and leaves sound, flash and cooldown to
 * ShootRoutine.
 */
#include "player/Gun.h"

#include <string>

#include "enemies/Enemy.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "progression/Settings.h"

namespace ward {

namespace {
constexpr double kFlashTime = 0.16;
constexpr double kCooldownRest = 0.05;
constexpr float kEarshot = 18;
}  // namespace

// The model may be a part below the gun object.
void Gun::FindParts() {
    // Parts already found are kept, so Activate and Deactivate can call this again to fill in what
    // is missing.
    if (!_Renderer) _Renderer = GetComponentInChildren<hw::Renderer>(true);
    if (!_AudSource) _AudSource = GetComponent<hw::AudioSource>();
}

void Gun::Awake() {
    FindParts();
    // The count carried over from the last level replaces the scene's magazine. It is taken
    // at creation, before any start: the level manager's start may restore a savegame's
    // count over it or save it with the level's first stage, whichever object comes first.
    if (Settings* settings = Settings::Find(); settings && settings->_Ammunition > 0) {
        // The whole count goes to the reserve and the magazine is emptied, so that UpdateAmmo
        // loads it afresh.
        _Ammo = 0;
        _AmmoBackup = settings->_Ammunition;
        UpdateAmmo();
    }
}

// An enemy inactive at this moment never hears a shot.
void Gun::Start() {
    _Enemies.clear();
    if (hw::GameObject* objects = hw::GameObject::FindWithTag("Objects"))
        for (Enemy* enemy : objects->GetComponentsInChildren<Enemy>()) _Enemies.emplace_back(enemy);
    UpdateAmmo();
}

int Gun::GetAmmo() const {
    return _Ammo + _AmmoBackup;
}

// Replaces the total instead of adding to it; an amount of 0 leaves both parts empty.
void Gun::SetAmmo(int _Amount) {
    _Ammo = 0;
    _AmmoBackup = _Amount;
    UpdateAmmo();
}

void Gun::AddAmmo(int _Amount) {
    PlayAudio(_Reload);
    // With rounds still in the magazine just the reserve grows; an empty one is loaded from it at
    // once.
    _AmmoBackup += _Amount;
    UpdateAmmo();
}

void Gun::UpdateAmmo() {
    if (_Ammo <= 0 && _AmmoBackup > 0) {
        // A reserve of up to one full magazine moves over whole. With kMagazine + 1 in reserve, a
        // full magazine is loaded and 1 stays.
        if (_AmmoBackup < kMagazine + 1) {
            _Ammo = _AmmoBackup;
            _AmmoBackup = 0;
        } else {
            _Ammo = kMagazine;
            _AmmoBackup -= kMagazine;
        }
    }
    UpdateAmmoText();
}

void Gun::UpdateAmmoText() {
    if (_AmmoText) _AmmoText->text = std::to_string(_Ammo) + "/" + std::to_string(_AmmoBackup);
}

bool Gun::Shoot(Enemy* _Enemy) {
    // A shot during the cooldown fails silently, whereas one without ammunition plays the empty
    // sound.
    if (_GunCooldown) return false;
    if (_Ammo > 0) {
        --_Ammo;
    } else if (_AmmoBackup > 0) {
        --_AmmoBackup;
    } else {
        PlayAudio(_Empty);
        return false;
    }
    // Spending the last loaded round refills from the reserve here, so no separate reload is
    // needed.
    UpdateAmmo();
    AlarmEnemiesNearby(_Enemy);
    StartRoutine(ShootRoutine());
    return true;
}

hw::Routine Gun::ShootRoutine() {
    _GunCooldown = true;
    // Picks 0, 1 or 2 but not the previous pick, so the same shot sound does not play twice
    // running.
    _SunSndRNG = hw::Random::RangeExcept(0, 3, _SunSndRNG);
    const int pick = _SunSndRNG;
    const std::shared_ptr<hw::AudioClip>* shots[] = {&_Shoot_1, &_Shoot_2, &_Shoot_3};
    PlayAudio(*shots[pick]);
    if (_MuzzleFlash) _MuzzleFlash->Play();
    co_await hw::Wait(kFlashTime);
    if (_MuzzleFlash) _MuzzleFlash->Stop();
    // The cooldown outlasts the flash: 0.16 + 0.05 = 0.21 in all.
    co_await hw::Wait(kCooldownRest);
    _GunCooldown = false;
    co_await hw::NextFrame();
}

void Gun::Activate() {
    _Active = true;
    FindParts();
    if (_Renderer) _Renderer->SetEnabled(true);
    if (_AmmoText) _AmmoText->SetEnabled(true);
}

void Gun::Deactivate() {
    _Active = false;
    FindParts();
    if (_Renderer) _Renderer->SetEnabled(false);
    if (_AmmoText) _AmmoText->SetEnabled(false);
    // A gun put away in mid-shot would otherwise show its flash until ShootRoutine stops it.
    if (_MuzzleFlash && _MuzzleFlash->isPlaying()) _MuzzleFlash->Stop();
}

void Gun::AlarmEnemiesNearby(Enemy* _ShotEnemy) {
    const hw::Vector3 at = transform().position();
    for (const hw::Ref<Enemy>& enemy : _Enemies) {
        // Skips enemies that are gone and the one passed to Shoot. With a null argument nobody
        // living is left out.
        if (!enemy || enemy.get() == _ShotEnemy) continue;
        // Measured from the gun, not from the enemy hit; exactly 18 still counts as heard.
        if (hw::Vector3::Distance(enemy->transform().position(), at) <= kEarshot)
            enemy->AttackPlayer();
    }
}

void Gun::PlayAudio(const std::shared_ptr<hw::AudioClip>& _AudClip) {
    if (_AudSource) _AudSource->PlayOneShot(_AudClip);
}

HW_REGISTER_COMPONENT(Gun) {
    t.Field("_Ammo", &Gun::_Ammo);
    t.Field("_Shoot_1", &Gun::_Shoot_1);
    t.Field("_Shoot_2", &Gun::_Shoot_2);
    t.Field("_Shoot_3", &Gun::_Shoot_3);
    t.Field("_Empty", &Gun::_Empty);
    t.Field("_Reload", &Gun::_Reload);
    t.Field("_MuzzleFlash", &Gun::_MuzzleFlash);
    t.Field("_AmmoText", &Gun::_AmmoText);
    t.Field("_GunCooldown", &Gun::_GunCooldown);
    t.Field("_Active", &Gun::_Active);
    t.Operation("SetAmmo", &Gun::SetAmmo);
    t.Operation("AddAmmo", &Gun::AddAmmo);
    t.Operation("Activate", &Gun::Activate);
    t.Operation("Deactivate", &Gun::Deactivate);
}

}  // namespace ward
