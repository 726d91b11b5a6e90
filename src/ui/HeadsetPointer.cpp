/*
 * Each frame casts a ray from the main camera through the pointer position, marks the button it
 * meets by recolouring its text, and clicks that button when the index trigger goes down.
 * Highlight remembers the marked text and its former colour so that it can undo the mark.
 */
#include "ui/HeadsetPointer.h"

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/TypeRegistry.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Button.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh3D.h"

namespace ward {

void HeadsetPointer::Update() {
    hw::Button* aimed = Aimed();
    // Only on a change, which spares the search for the text in other frames.
    if (aimed != _Target.get()) Highlight(aimed);
    if (aimed && hw::HeadsetInput::Current().GetDown(hw::HeadsetButton::PrimaryIndexTrigger))
        aimed->Click();
}

void HeadsetPointer::OnDisable() {
    // Takes the mark off, so that the text does not keep the highlight colour while the pointer is
    // disabled.
    Highlight(nullptr);
}

hw::Button* HeadsetPointer::Aimed() const {
    const hw::Camera* camera = hw::Camera::main();
    if (!camera) return nullptr;
    const hw::Vector3 pointer = hw::Input::mousePosition();
    const hw::Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y});
    hw::RaycastHit hit;
    // Only the UI layer is tested, so objects on other layers don't block the ray.
    if (!hw::Physics::Raycast(ray, hit, rayLength, hw::LayerMask::GetMask({"UI"}))) return nullptr;
    hw::GameObject* object = hit.gameObject();
    hw::Button* button = object ? object->GetComponent<hw::Button>() : nullptr;
    // A button that can't be clicked counts as none: it gets no mark, and the trigger does
    // nothing.
    return button && button->clickable() ? button : nullptr;
}

void HeadsetPointer::Highlight(hw::Button* button) {
    // The old colour goes back before the new one is read; otherwise, if both are the same text,
    // the highlight colour would be saved as its own.
    if (_TargetText) _TargetText->color = _TargetTextColor;
    _Target = button;
    _TargetText = button ? button->gameObject().GetComponentInChildren<hw::TextMesh3D>() : nullptr;
    if (!_TargetText) return;
    _TargetTextColor = _TargetText->color;
    _TargetText->color = highlightColor;
}

HW_REGISTER_COMPONENT(HeadsetPointer) {
    t.Field("rayLength", &HeadsetPointer::rayLength);
    t.Field("highlightColor", &HeadsetPointer::highlightColor);
}

}  // namespace ward
