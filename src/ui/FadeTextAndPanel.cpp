/*
 * Changes the alpha of a text and its panel together, at once or over time. ShowtTxt and HideTxt
 * each start two routines of the same length, a fade and a delayed write of the end value. The
 * text leads: its colour is copied whole to the panel, not just the alpha.
 */
#include "ui/FadeTextAndPanel.h"

#include "platform/core/FadeLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Image.h"
#include "platform/render/TextLabel.h"
#include "ui/WaitThen.h"

namespace ward {

// Without a parent there is no panel, and the text fades alone.
void FadeTextAndPanel::Start() {
    myTxt = GetComponent<hw::TextLabel>();
    // The panel: the parent's own image first, then the first among its active children.
    if (hw::Transform* parent = transform().parent())
        myImg = parent->gameObject().GetComponentInChildren<hw::Image>();
}

void FadeTextAndPanel::ShowtTxt(float time) {
    StartRoutine(FadeToAlpha(1, time));
    StartRoutine(WaitAndSet(1, time));
}

void FadeTextAndPanel::HideTxt(float time) {
    StartRoutine(FadeToAlpha(0, time));
    StartRoutine(WaitAndSet(0, time));
}

void FadeTextAndPanel::SetAlpha(float aValue) {
    // Without a text the panel is left alone too, as it has no colour to take.
    if (!myTxt) return;
    hw::Color c = myTxt->color;
    c.a = aValue;
    myTxt->color = c;
    if (myImg) myImg->color = c;
}

hw::Routine FadeTextAndPanel::FadeToAlpha(float aValue, float aTime) {
    hw::Ref<hw::TextLabel> text = myTxt;
    hw::Ref<hw::Image> panel = myImg;
    // Read once from the text; the panel's own colour plays no part and is replaced at the first
    // step.
    const hw::Color start = text ? text->color : hw::Color{};
    return hw::FadeValue(start.a, aValue, aTime, [text, panel, start](float alpha) {
        // Tested at each step, since the text or the panel may go while the fade runs.
        if (!text) return;
        text->color = {start.r, start.g, start.b, alpha};
        if (panel) panel->color = text->color;
    });
}

hw::Routine FadeTextAndPanel::WaitAndSet(float alpha, float time) {
    // The routine runs on this component and stops with it.
    return WaitThen(time, [this, alpha] { SetAlpha(alpha); });
}

HW_REGISTER_COMPONENT(FadeTextAndPanel) {
    t.Operation("ShowtTxt", &FadeTextAndPanel::ShowtTxt);
    t.Operation("HideTxt", &FadeTextAndPanel::HideTxt);
    t.Operation("SetAlpha", &FadeTextAndPanel::SetAlpha);
}

}  // namespace ward
