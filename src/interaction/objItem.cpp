/*
 * Takes an item out of the level into the inventory holder and, once it is used up, fades it out
 * and removes it. Start caches the parts the later steps rely on. Action hands the item to the
 * tray and leaves the movement to FlyToPos, while DestroyThisItem ends that flight and runs the
 * fade.
 */
#include "interaction/objItem.h"

#include "interaction/FlyToPos.h"
#include "interaction/InteractionHint.h"
#include "interaction/ItemTray.h"
#include "interaction/LayerChange.h"
#include "platform/core/FadeLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "progression/Settings.h"

namespace ward {

namespace {
constexpr float kFadeTime = 0.5f;
}

void objItem::Start() {
    _Renderer = GetComponentInChildren<hw::Renderer>();
    _FlyToPosition = GetComponent<FlyToPos>();
    _Collider = GetComponentInChildren<hw::Collider>();
    if (_Renderer) origCol = _Renderer->material().color();
    if (!_Renderer || !_Collider) {
        hw::Log::Info("Renderer or Collider is missing on Item!");
        // Only this component goes; the object itself stays in the level.
        world().Destroy(*this);
        return;
    }
    _Settings = Settings::Find();
}

void objItem::Action() {
    hw::Transform* tray = ItemTray::Find();
    if (ItemTray::Busy(tray)) {
        hw::Log::Info("ItemTray is busy");
    } else if (tray) {
        if (_Collider) _Collider->SetEnabled(false);
        transform().SetParent(tray, true);
        // Out of the view ray's way while it flies in: ignored by rays in VR, drawn as
        // interface on the touchscreen.
        const bool vr = !_Settings || _Settings->useVR;
        // Missing settings count as VR here.
        LayerChange::SetTree(gameObject(), vr ? LayerChange::kIgnoreRaycast : LayerChange::kUI);
        if (_FlyToPosition) _FlyToPosition->Action(true);
    }
    if (auto* hint = GetComponentInChildren<InteractionHint>(true))
        world().Destroy(hint->gameObject());
}

void objItem::DestroyThisItem() {
    StartRoutine(Consume());
}

// The fade runs as a routine of its own beside this one. Both last kFadeTime, so the object is
// destroyed once the fade has had its 0.5 s.
hw::Routine objItem::Consume() {
    if (_FlyToPosition) _FlyToPosition->Stop();
    StartRoutine(FadeToAlpha(0, kFadeTime));
    co_await hw::Wait(kFadeTime);
    world().Destroy(gameObject());
    co_await hw::NextFrame();
}

// Blends from the alpha the material has now to aValue and keeps the red, green and blue read in
// Start: from 1 to 0, t = 0.25 gives 0.75. The lambda holds its own copies because it outlives
// this call.
hw::Routine objItem::FadeToAlpha(float aValue, float aTime) {
    hw::Ref<hw::Renderer> renderer = _Renderer;
    const float a0 = renderer ? renderer->material().color().a : 0.0f;
    const hw::Color rgb = origCol;
    return hw::FadeLoop(aTime, [renderer, rgb, a0, aValue](float t) {
        if (renderer)
            renderer->material().SetColor({rgb.r, rgb.g, rgb.b, hw::Mathf::Lerp(a0, aValue, t)});
    });
}

HW_REGISTER_COMPONENT(objItem) {
    t.Operation("Action", &objItem::Action);
    t.Operation("DestroyThisItem", &objItem::DestroyThisItem);
}

}  // namespace ward
