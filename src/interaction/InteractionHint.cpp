/*
 * Shows, hides and highlights an icon below this object. Start finds the child named Icon and
 * stores its scale and colour; the trigger callbacks switch it on and off, while Visible and
 * Transparent change only its look. Without an icon, or on an inspectable parent in gaze mode,
 * Start deactivates the whole hint.
 */
#include "interaction/InteractionHint.h"

#include "interaction/Interactions.h"
#include "interaction/objWatchable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

namespace ward {

namespace {
// Compared with Interactions::InputMode, so both have to use the same number.
constexpr int kGazeMode = 2;
constexpr float kFocusGrowth = 1.1f;
}  // namespace

// A missing player or Interactions counts as not gaze mode, so the hint stays.
bool InteractionHint::InGazeMode() const {
    hw::GameObject* player = hw::GameObject::FindWithTag("Playr");
    Interactions* interactions = player ? player->GetComponentInChildren<Interactions>() : nullptr;
    return interactions && interactions->InputMode == kGazeMode;
}

void InteractionHint::Start() {
    hw::Transform* parent = transform().parent();
    // Inspectable things are never focused in gaze mode, so their hint would only mislead.
    if (parent && parent->gameObject().GetComponent<objWatchable>() && InGazeMode()) {
        gameObject().SetActive(false);
        return;
    }
    if (hw::Transform* icon = transform().Find("Icon")) {
        _Icon = &icon->gameObject();
        _OriginalIconScale = icon->localScale();
        _IconRenderer = icon->gameObject().GetComponent<hw::SpriteRenderer>();
        if (_IconRenderer) _OriginalIconColor = _IconRenderer->material().color();
        // Applies a trigger entry that came before the icon was known, when only _Active could be
        // set.
        _Icon->SetActive(_Active);
        return;
    }
    hw::Log::Error("Icon & Text missing on: " + (parent ? parent->name() : std::string()) + "/" +
                   gameObject().name());
    gameObject().SetActive(false);
}

void InteractionHint::OnTriggerEnter(hw::Collider& other) {
    if (!other.CompareTag("Playr") || _Active) return;
    _Active = true;
    if (_Icon) _Icon->SetActive(true);
}

void InteractionHint::OnTriggerExit(hw::Collider& other) {
    if (!other.CompareTag("Playr") || !_Active) return;
    _Active = false;
    if (_Icon) _Icon->SetActive(false);
}

void InteractionHint::Visible() {
    if (!_Icon) return;
    if (_IconRenderer) _IconRenderer->material().SetColor(hw::Color::white());
    // Scaled from the stored original, not the current size, so repeated focus does not add up:
    // 0.5 becomes 0.55 and stays there.
    _Icon->transform().SetLocalScale(_OriginalIconScale * kFocusGrowth);
}

void InteractionHint::Transparent() {
    if (!_Icon) return;
    if (_IconRenderer) _IconRenderer->material().SetColor(_OriginalIconColor);
    _Icon->transform().SetLocalScale(_OriginalIconScale);
}

HW_REGISTER_COMPONENT(InteractionHint) {
    t.Field("_Active", &InteractionHint::_Active);
    t.Operation("Visible", &InteractionHint::Visible);
    t.Operation("Transparent", &InteractionHint::Transparent);
}

}  // namespace ward
