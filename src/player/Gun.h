#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// The pistol: a magazine of at most 8 rounds plus a reserve that refills it by itself.
class Gun : public hw::Behaviour {
public:
    static constexpr int kMagazine = 8;

    int _Ammo = 0;        // rounds in the magazine
    int _AmmoBackup = 0;  // reserve rounds

    void Awake() override;
    void Start() override;

    // Magazine + reserve.
    int GetAmmo() const;
    // Replaces the whole count (a loaded savegame); the magazine is refilled from it.
    void SetAmmo(int _Amount);
    void UpdateAmmo();
};

}  // namespace ward
