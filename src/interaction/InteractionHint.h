#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hw {
class GameObject;
class SpriteRenderer;
}  // namespace hw

namespace ward {

// A floating icon on a child of a usable object: shown while the player is inside its
// trigger volume, brighter and larger while the object has the focus.
class InteractionHint : public hw::Behaviour {
public:
    hw::Ref<hw::GameObject> _Icon;
    bool _Active = false;
    hw::Ref<hw::SpriteRenderer> _IconRenderer;
    hw::Color _OriginalIconColor;
    hw::Vector3 _OriginalIconScale;

    void Start() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;

    void Visible();
    void Transparent();

private:
    bool InGazeMode() const;
};

}  // namespace ward
