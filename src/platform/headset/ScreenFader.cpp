#include "platform/headset/ScreenFader.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/RenderModule.h"

namespace hw {

namespace {
// Under the ad panel, over the canvases.
constexpr int kOverlayOrder = 0;

// A headset rig fades each eye with its own fader; together they darken one view, so the
// darkest of them is drawn once.
void DrawDarkest(const World& world, OverlayPainter& p) {
    Color darkest = Color::clear();
    for (const ScreenFader* f : world.FindObjectsOfType<ScreenFader>()) {
        if (!f->enabled()) continue;
        const Color c = f->overlayColor();
        if (c.a > darkest.a) darkest = c;
    }
    if (darkest.a > 0) p.Panel(darkest);
}
}  // namespace

HW_REGISTER_COMPONENT(ScreenFader) {
    t.Field("fadeTime", &ScreenFader::fadeTime);
    t.Field("fadeColor", &ScreenFader::fadeColor);
    t.Property("currentAlpha", &ScreenFader::currentAlpha, &ScreenFader::SetCurrentAlpha);
    t.Operation("FadeOut", &ScreenFader::FadeOut);
    t.Operation("FadeIn", &ScreenFader::FadeIn);
}

void ScreenFader::Awake() {
    World& w = world();
    w.Module<RenderModule>().SetOverlay("screen faders", kOverlayOrder,
                                        [&w](OverlayPainter& p) { DrawDarkest(w, p); });
}

void ScreenFader::FadeOut() {
    FadeTo(1.0f);
}
void ScreenFader::FadeIn() {
    FadeTo(0.0f);
}

void ScreenFader::SetCurrentAlpha(float alpha) {
    StopRoutine(fade_);
    alpha_ = Mathf::Clamp01(alpha);
}

Color ScreenFader::overlayColor() const {
    return {fadeColor.r, fadeColor.g, fadeColor.b, fadeColor.a * alpha_};
}

void ScreenFader::FadeTo(float target) {
    StopRoutine(fade_);
    if (fadeTime <= 0.0f || !gameObject().activeInHierarchy()) {
        alpha_ = target;
        return;
    }
    fade_ = StartRoutine(Fade(alpha_, target));
}

// Timed on the game clock, so the fade lasts its time whatever the frame rate, and lands
// exactly on its end value.
Routine ScreenFader::Fade(float from, float to) {
    const double start = Time::time();
    const double duration = fadeTime;
    while (true) {
        const double t = (Time::time() - start) / duration;
        if (t >= 1.0) break;
        alpha_ = Mathf::Lerp(from, to, static_cast<float>(t));
        co_await NextFrame();
    }
    alpha_ = to;
}

}  // namespace hw
