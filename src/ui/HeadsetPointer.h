#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hw {
class Button;
class TextMesh3D;
}  // namespace hw

namespace ward {

// The headset controller's ray in the headset menu: every frame it finds the 3D text
// button it points at (a Button on a collider of the "UI" layer), lights up that button's
// text, and clicks it when the trigger goes down. On the desktop the controller points
// from the view through the mouse pointer (the view's centre while the pointer turns the
// view), and the left button is the trigger.
class HeadsetPointer : public hw::Behaviour {
public:
    float rayLength = 20.0f;
    hw::Color highlightColor{1.0f, 0.78f, 0.35f, 1.0f};

    void Update() override;
    void OnDisable() override;

    hw::Button* target() const { return _Target.get(); }

private:
    hw::Button* Aimed() const;
    void Highlight(hw::Button* button);

    hw::Ref<hw::Button> _Target;
    hw::Ref<hw::TextMesh3D> _TargetText;
    hw::Color _TargetTextColor;
};

}  // namespace ward
