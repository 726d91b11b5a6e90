/*
 * Changes and switches on and off a text label found on its own object at Start; without one, the
 * operations do nothing.
 */
#include "ui/Underline.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/TextLabel.h"

namespace ward {

void Underline::Start() {
    tex = GetComponent<hw::TextLabel>();
}

void Underline::UpdateText(std::string newtext) {
    if (tex) tex->text = std::move(newtext);
}

void Underline::ShowText() {
    if (tex) tex->SetEnabled(true);
}

void Underline::HideText() {
    // The text is left in place, so ShowText brings back the last caption.
    if (tex) tex->SetEnabled(false);
}

HW_REGISTER_COMPONENT(Underline) {
    t.Operation("UpdateText", &Underline::UpdateText);
    t.Operation("ShowText", &Underline::ShowText);
    t.Operation("HideText", &Underline::HideText);
}

}  // namespace ward
