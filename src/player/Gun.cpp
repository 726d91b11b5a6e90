#include "player/Gun.h"

#include "platform/core/TypeRegistry.h"
#include "progression/Settings.h"

namespace ward {

void Gun::Awake() {
    // The count carried over from the last level replaces the scene's magazine. It is taken
    // at creation, before any start: the level manager's start may restore a savegame's
    // count over it or save it with the level's first stage, whichever object comes first.
    if (Settings* settings = Settings::Find(); settings && settings->_Ammunition > 0) {
        _Ammo = 0;
        _AmmoBackup = settings->_Ammunition;
        UpdateAmmo();
    }
}

void Gun::Start() {
    UpdateAmmo();
}

int Gun::GetAmmo() const {
    return _Ammo + _AmmoBackup;
}

void Gun::SetAmmo(int _Amount) {
    _Ammo = 0;
    _AmmoBackup = _Amount;
    UpdateAmmo();
}

void Gun::UpdateAmmo() {
    if (_Ammo <= 0 && _AmmoBackup > 0) {
        if (_AmmoBackup < kMagazine + 1) {
            _Ammo = _AmmoBackup;
            _AmmoBackup = 0;
        } else {
            _Ammo = kMagazine;
            _AmmoBackup -= kMagazine;
        }
    }
}

HW_REGISTER_COMPONENT(Gun) {
    t.Field("_Ammo", &Gun::_Ammo);
    t.Operation("SetAmmo", &Gun::SetAmmo);
}

}  // namespace ward
