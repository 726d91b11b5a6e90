/*
 * Tells whether the headset pointer rests on a world button and, if not, why. InItsPlace can swap
 * a hidden button for the one shown at the same spot. Blocked goes through the causes in order,
 * from a missing pointer or camera to a hidden or unclickable button, and only then casts the ray
 * again to learn what it meets.
 */
#include "app/BotPointer.h"

#include <sstream>

#include "app/BotSight.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Button.h"
#include "platform/render/Camera.h"
#include "platform/render/UIRect.h"
#include "ui/HeadsetPointer.h"

namespace hw {

namespace {
constexpr float kSamePlace = 0.001f;  // m

// The outermost object that hides it.
const GameObject& Hider(const GameObject& object) {
    // Each inactive ancestor replaces the one found before, so the outermost is left at the end.
    // With none inactive, the object itself comes back.
    const GameObject* hider = &object;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) hider = &t->gameObject();
    return *hider;
}

std::string Metres(float m) {
    std::ostringstream s;
    // Three significant digits, not decimals: 12.345 prints as 12.3 m and 25 as 25 m.
    s.precision(3);
    s << m << " m";
    return s.str();
}

// What the pointer's own ray meets, cast as it casts it.
std::string AlongTheRay(const ward::HeadsetPointer& pointer, const Camera& camera,
                        const GameObject& button) {
    const Vector3 at = Input::mousePosition();
    const Ray ray = camera.ScreenPointToRay({at.x, at.y});
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, pointer.rayLength, LayerMask::GetMask({"UI"}))) {
        if (hit.gameObject() == &button) return "the pointer has not lit it";
        return "the ray meets " + detail::PathOf(*hit.gameObject()) + " first";
    }
    // On a miss the range is tested before the layer, so a button that is both too far and off the
    // layer is reported as too far.
    const float distance = Vector3::Distance(ray.origin, BotSight::AimPoint(button));
    if (distance > pointer.rayLength)
        return "it is " + Metres(distance) + " away, beyond the ray's " + Metres(pointer.rayLength);
    if (button.layer() != LayerMask::NameToLayer("UI"))
        return "it is not on the \"UI\" layer, the only one the ray sees";
    return "the ray passes it by";
}
}  // namespace

bool BotPointer::IsWorldButton(const GameObject& object) {
    return object.GetComponent<Button>() && !object.GetComponent<UIRect>();
}

GameObject& BotPointer::InItsPlace(GameObject& button) {
    const Transform* parent = button.transform().parent();
    if (button.activeInHierarchy() || !parent) return button;
    // Siblings share a parent, so their local positions compare directly. The hidden button is in
    // the list too, but fails the active test.
    const Vector3 place = button.transform().localPosition();
    for (Transform* sibling : parent->children()) {
        GameObject& other = sibling->gameObject();
        if (other.activeInHierarchy() && IsWorldButton(other) &&
            Vector3::Distance(sibling->localPosition(), place) < kSamePlace)
            return other;
    }
    return button;
}

std::string BotPointer::Blocked(World& world, const GameObject& button) {
    const auto* pointer = world.FindObjectOfType<ward::HeadsetPointer>();
    const Camera* camera = Camera::main();
    if (!pointer || !pointer->isActiveAndEnabled() || !camera) return "no headset pointer in view";
    // The object must carry a Button, since target is dereferenced below.
    const auto* target = button.GetComponent<Button>();
    if (!button.activeInHierarchy())
        return "it is hidden (" + detail::PathOf(Hider(button)) + " is inactive)";
    if (!target->clickable()) return "the button is not interactable";
    if (pointer->target() == target) return {};
    return AlongTheRay(*pointer, *camera, button);
}

}  // namespace hw
