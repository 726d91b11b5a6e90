#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class GameObject;
class Renderer;
class TextMesh3D;
class Texture;
}  // namespace hw

namespace ward {

class Gun;
class objAmmo;

// Fills the level's ammunition box with what the player lacks of `TargetAmmo`, with the
// matching number and picture, or takes the box away when nothing is lacking.
class Event_SpawnAmmo : public hw::Behaviour {
public:
    int TargetAmmo = 16;
    hw::Ref<hw::GameObject> _TargetAmmoBox;
    std::shared_ptr<hw::Texture> _TexAmmoBox1;  // small contents
    std::shared_ptr<hw::Texture> _TexAmmoBox2;
    std::shared_ptr<hw::Texture> _TexAmmoBox3;  // large contents

    void Start() override;
    void Action();

private:
    hw::Ref<hw::Renderer> _Renderer;
    hw::Ref<Gun> _Gun;
    hw::Ref<objAmmo> _objAmmo;
    hw::Ref<hw::TextMesh3D> _TextMesh;
};

}  // namespace ward
