#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioClip;
class AudioSource;
class ParticleEffect;
class Renderer;
class TextLabel;
}  // namespace hw

namespace ward {

class Enemy;

// The pistol: a magazine of at most 8 rounds plus a reserve that refills it by itself, a
// shot every 0.21 s at most, shown and hidden by the hand that carries it. A shot wakes the enemies
// in earshot.
class Gun : public hw::Behaviour {
public:
    static constexpr int kMagazine = 8;

    int _Ammo = 0;        // rounds in the magazine
    int _AmmoBackup = 0;  // reserve rounds
    std::shared_ptr<hw::AudioClip> _Shoot_1;
    std::shared_ptr<hw::AudioClip> _Shoot_2;
    std::shared_ptr<hw::AudioClip> _Shoot_3;
    std::shared_ptr<hw::AudioClip> _Empty;
    std::shared_ptr<hw::AudioClip> _Reload;
    hw::Ref<hw::ParticleEffect> _MuzzleFlash;
    hw::Ref<hw::TextLabel> _AmmoText;
    bool _GunCooldown = false;  // a shot is in progress
    bool _Active = false;       // shown and ready
    hw::Ref<hw::Renderer> _Renderer;
    hw::Ref<hw::AudioSource> _AudSource;
    std::vector<hw::Ref<Enemy>> _Enemies;  // who can hear a shot
    int _SunSndRNG = 0;                    // the shot sound played last

    void Awake() override;
    void Start() override;

    // Magazine + reserve.
    int GetAmmo() const;
    // Replaces the whole count (a loaded savegame); the magazine is refilled from it.
    void SetAmmo(int _Amount);
    void AddAmmo(int _Amount);
    void UpdateAmmo();
    void UpdateAmmoText();
    // True when a shot was made at `_Enemy`.
    bool Shoot(Enemy* _Enemy);
    void Activate();
    void Deactivate();
    void PlayAudio(const std::shared_ptr<hw::AudioClip>& _AudClip);
    // Wakes every other enemy within 18 m of the gun.
    void AlarmEnemiesNearby(Enemy* _ShotEnemy);

private:
    void FindParts();
    hw::Routine ShootRoutine();
};

}  // namespace ward
