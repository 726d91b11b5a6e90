#include "ui/FadeTextAndPanel.h"

#include "platform/core/FadeLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Image.h"
#include "platform/render/TextLabel.h"

namespace ward {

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
    if (!myTxt) return;
    hw::Color c = myTxt->color;
    c.a = aValue;
    myTxt->color = c;
    if (myImg) myImg->color = c;
}

hw::Routine FadeTextAndPanel::FadeToAlpha(float aValue, float aTime) {
    if (!myTxt) co_return;
    const hw::Color start = myTxt->color;
    const hw::Color end{start.r, start.g, start.b, aValue};
    hw::Ref<hw::TextLabel> text = myTxt;
    hw::Ref<hw::Image> panel = myImg;
    // Bound to a local: GCC 12 destroys the temporaries of a co_await operand twice when
    // the routine is stopped while suspended in it.
    hw::Routine fade = hw::FadeLoop(aTime, [=](float t) {
        const hw::Color c = hw::Color::Lerp(start, end, t);
        if (text) text->color = c;
        if (panel) panel->color = c;
    });
    co_await fade;
}

hw::Routine FadeTextAndPanel::WaitAndSet(float alpha, float time) {
    co_await hw::Wait(time);
    SetAlpha(alpha);
    co_await hw::NextFrame();
}

}  // namespace ward

namespace hw {
using ward::FadeTextAndPanel;
HW_REGISTER_COMPONENT(FadeTextAndPanel) {
    t.Operation("ShowtTxt", &FadeTextAndPanel::ShowtTxt);
    t.Operation("HideTxt", &FadeTextAndPanel::HideTxt);
    t.Operation("SetAlpha", &FadeTextAndPanel::SetAlpha);
}
}  // namespace hw
