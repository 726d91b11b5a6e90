/*
 * Looks up three controls by child position once in Awake; each mode then switches them on or off
 * together through Show. Reordering the children changes which control a mode affects.
 */
#include "player/TouchControls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

namespace {
hw::GameObject* ChildAt(hw::Transform& t, size_t index) {
    return index < t.childCount() ? &t.GetChild(index).gameObject() : nullptr;
}

void SetShown(const hw::Ref<hw::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

void TouchControls::Awake() {
    _LeftStick = ChildAt(transform(), 0);
    _Fire1 = ChildAt(transform(), 2);
    _Fire2 = ChildAt(transform(), 3);
    // Only reported: SetShown skips an empty reference, so with two children the modes still
    // switch the stick and leave the rest alone.
    if (!_LeftStick || !_Fire1 || !_Fire2)
        hw::Log::Diag("TouchControls on " + gameObject().path() + ": fewer than four children");
}

void TouchControls::Show(bool stick, bool fire1, bool fire2) {
    SetShown(_LeftStick, stick);
    SetShown(_Fire1, fire1);
    SetShown(_Fire2, fire2);
}

HW_REGISTER_COMPONENT(TouchControls) {
    t.Operation("Mode_Standard", &TouchControls::Mode_Standard);
    t.Operation("Mode_Interact", &TouchControls::Mode_Interact);
    t.Operation("Mode_Watching", &TouchControls::Mode_Watching);
}

}  // namespace ward
