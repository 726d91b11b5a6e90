/*
 * Shows one subtitle line by running a timed routine over the alpha of the text label on the same
 * object. NewSubtitle stops what is running and starts NextSubtitle, which starts each fade as a
 * routine of its own and waits beside it, 0.6 + 3 + 0.6 = 4.2 seconds in all.
 */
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
    hw::Ref<hw::TextLabel> label = tex;
    // Read when FadeTo is called, not when the fade first runs, so the alpha must be set before: 0
    // from NextSubtitle for the fade in, about 0.85 for the fade out.
    const float start = label ? label->color.a : 0.0f;
    return hw::FadeValue(start, aValue, aTime, [label](float alpha) {
        if (label) label->color = {1, 1, 1, alpha};
    });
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

HW_REGISTER_COMPONENT(Subtitle) {
    t.Operation("NewSubtitle", &Subtitle::NewSubtitle);
    // Started directly, NextSubtitle does not stop a running line; NewSubtitle does.
    t.Operation("NextSubtitle", &Subtitle::NextSubtitle);
}

}  // namespace ward
