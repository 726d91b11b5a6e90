#include "ui/Subtitle.h"

#include "platform/core/FadeLoop.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/TextLabel.h"

namespace ward {

namespace {
constexpr float kShownAlpha = 0.85f;
constexpr float kFadeSeconds = 0.6f;
constexpr double kHoldSeconds = 3.0;
}  // namespace

void Subtitle::Start() {
    tex = GetComponent<hw::TextLabel>();
}

void Subtitle::NewSubtitle(std::string newtext) {
    // The running line and its fades go, so two fades never fight over the label.
    StopAllRoutines();
    StartRoutine(NextSubtitle(std::move(newtext)));
}

hw::Routine Subtitle::NextSubtitle(std::string newtext) {
    UpdateText(std::move(newtext));
    SetAlpha(0);
    ShowText();
    co_await hw::Wait(kFadeSeconds);
    co_await hw::Wait(kHoldSeconds);
    HideText();
    co_await hw::Wait(kFadeSeconds);
    SetAlpha(0);
    co_await hw::NextFrame();
}

hw::Routine Subtitle::FadeTo(float aValue, float aTime) {
    if (!tex) co_return;
    const float start = tex->color.a;
    hw::Ref<hw::TextLabel> label = tex;
    // Bound to a local: GCC 12 destroys the temporaries of a co_await operand twice when
    // the routine is stopped while suspended in it.
    hw::Routine fade = hw::FadeLoop(aTime, [=](float t) {
        if (label) label->color = {1, 1, 1, start + (aValue - start) * t};
    });
    co_await fade;
}

void Subtitle::UpdateText(std::string newtext) {
    if (tex) tex->text = std::move(newtext);
}

void Subtitle::ShowText() {
    StartRoutine(FadeTo(kShownAlpha, kFadeSeconds));
}

void Subtitle::HideText() {
    StartRoutine(FadeTo(0, kFadeSeconds));
}

void Subtitle::SetAlpha(float newA) {
    if (tex) tex->color = {1, 1, 1, newA};
}

}  // namespace ward

namespace hw {
using ward::Subtitle;
HW_REGISTER_COMPONENT(Subtitle) {
    t.Operation("NewSubtitle", &Subtitle::NewSubtitle);
    t.Operation("NextSubtitle", &Subtitle::NextSubtitle);
}
}  // namespace hw
