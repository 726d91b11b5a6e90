#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace hw {

// Darkens the whole view to `fadeColor` and brings it back, over `fadeTime` seconds of game
// time: the player's eyes. The colour at `currentAlpha()` goes over the view as one of the
// renderer's overlays.
class ScreenFader : public Behaviour {
public:
    float fadeTime = 2.0f;
    Color fadeColor{0.01f, 0.01f, 0.01f, 1.0f};  // near black

    // Both fade from wherever the view is now; a new fade replaces the running one. On an
    // inactive object (no routine can run) the view jumps to the end of the fade.
    void FadeOut();
    void FadeIn();

    float currentAlpha() const { return alpha_; }
    // Sets the view's darkness at once and stops a running fade (a scene may start dark).
    void SetCurrentAlpha(float alpha);
    bool fading() const { return fade_.running(); }
    // Fully open and not fading: the eyes are open.
    bool isOpen() const { return !fading() && alpha_ <= 0.0f; }
    // What the renderer draws over the view.
    Color overlayColor() const;

    void Awake() override;

private:
    void FadeTo(float target);
    Routine Fade(float from, float to);

    float alpha_ = 0.0f;
    RoutineHandle fade_;
};

}  // namespace hw
