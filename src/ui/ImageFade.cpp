/*
 * Drives an image's alpha through coroutines: the start flags and the two fade calls all go
 * through FadeToAlpha, while SetAlpha writes at once and needs the image that Start looks up.
 */
#include "ui/ImageFade.h"

#include "platform/core/FadeLoop.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Image.h"

namespace ward {

void ImageFade::Start() {
    myImage = GetComponent<hw::Image>();
    if (fadeOutOnStart) StartRoutine(FadeToAlpha(0, time));
    if (fadeInOnStart) StartRoutine(FadeToAlpha(1, time));
}

void ImageFade::FadeIn() {
    StartRoutine(FadeToAlpha(1, time));
}

void ImageFade::FadeOut() {
    StartRoutine(FadeToAlpha(0, time));
}

void ImageFade::SetAlpha(float aValue) {
    if (myImage) myImage->color.a = aValue;
}

hw::Routine ImageFade::FadeToAlpha(float aValue, float aTime) {
    hw::Ref<hw::Image> image = myImage;
    // The colour is taken once; each step goes on from the alpha of the step before.
    hw::Color c = image ? image->color : hw::Color{};
    // The lambda is mutable because c carries the last alpha into the next step. Fading from 1 to
    // 0 with t at 0.25, 0.5 and 1 would write 0.75, 0.375 and 0.
    return hw::FadeLoop(aTime, [c, image, aValue](float t) mutable {
        c.a = hw::Mathf::LerpUnclamped(c.a, aValue, t);
        if (image) image->color = c;
    });
}

HW_REGISTER_COMPONENT(ImageFade) {
    t.Field("time", &ImageFade::time);
    t.Field("fadeInOnStart", &ImageFade::fadeInOnStart);
    t.Field("fadeOutOnStart", &ImageFade::fadeOutOnStart);
    t.Operation("FadeIn", &ImageFade::FadeIn);
    t.Operation("FadeOut", &ImageFade::FadeOut);
    t.Operation("SetAlpha", &ImageFade::SetAlpha);
}

}  // namespace ward
