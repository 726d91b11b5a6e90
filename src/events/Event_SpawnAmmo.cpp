/*
 * Sizes an ammunition box to the gap between a target amount and what the gun reports. Start looks
 * up the gun under the player and the parts of the box; Action computes the gap afresh at each
 * firing and updates the amount, number and picture, each only if its part was found.
 */
#include "events/Event_SpawnAmmo.h"

#include <string>

#include "interaction/objAmmo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh3D.h"
#include "player/Gun.h"

namespace ward {

void Event_SpawnAmmo::Start() {
    if (hw::GameObject* player = hw::GameObject::FindWithTag("Playr"))
        _Gun = player->GetComponentInChildren<Gun>(true);
    if (!_TargetAmmoBox) {
        hw::Log::Info("AmmoBox target missing!");
        gameObject().SetActive(false);
        return;
    }
    _Renderer = _TargetAmmoBox->GetComponent<hw::Renderer>();
    _objAmmo = _TargetAmmoBox->GetComponent<objAmmo>();
    _TextMesh = _TargetAmmoBox->GetComponentInChildren<hw::TextMesh3D>(true);
}

void Event_SpawnAmmo::Action() {
    if (!_TargetAmmoBox) return;
    // Without a gun the player counts as holding nothing. With a target of 16 and 5 reported, n is
    // 11.
    const int n = TargetAmmo - (_Gun ? _Gun->GetAmmo() : 0);
    if (n <= 0) {
        _TargetAmmoBox->SetActive(false);
        return;
    }
    // An earlier firing may have switched the box off, so it is switched on again before being
    // filled.
    _TargetAmmoBox->SetActive(true);
    if (_objAmmo) _objAmmo->_AmmunitionAmount = n;
    if (_TextMesh) _TextMesh->text = std::to_string(n);
    if (_Renderer) {
        // 1 to 8 takes the first picture, 9 to 14 the second and 15 or more the third, so 11 shows
        // the second.
        const auto& picture = n <= 8 ? _TexAmmoBox1 : n <= 14 ? _TexAmmoBox2 : _TexAmmoBox3;
        _Renderer->material().SetMainTexture(picture);
    }
}

HW_REGISTER_COMPONENT(Event_SpawnAmmo) {
    t.Field("TargetAmmo", &Event_SpawnAmmo::TargetAmmo);
    t.Field("_TargetAmmoBox", &Event_SpawnAmmo::_TargetAmmoBox);
    t.Field("_TexAmmoBox1", &Event_SpawnAmmo::_TexAmmoBox1);
    t.Field("_TexAmmoBox2", &Event_SpawnAmmo::_TexAmmoBox2);
    t.Field("_TexAmmoBox3", &Event_SpawnAmmo::_TexAmmoBox3);
    t.Operation("Action", &Event_SpawnAmmo::Action);
}

}  // namespace ward
