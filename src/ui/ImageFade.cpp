#include "ui/ImageFade.h"

#include "platform/core/FadeLoop.h"
#include "platform/core/TypeRegistry.h"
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
    if (!myImage) co_return;
    hw::Color c = myImage->color;
    hw::Ref<hw::Image> image = myImage;
    // Bound to a local: GCC 12 destroys the temporaries of a co_await operand twice when
    // the routine is stopped while suspended in it.
    hw::Routine fade = hw::FadeLoop(aTime, [&c, image, aValue](float t) {
        c.a = c.a + (aValue - c.a) * t;
        if (image) image->color = c;
    });
    co_await fade;
}

}  // namespace ward

namespace hw {
using ward::ImageFade;
HW_REGISTER_COMPONENT(ImageFade) {
    t.Field("time", &ImageFade::time);
    t.Field("fadeInOnStart", &ImageFade::fadeInOnStart);
    t.Field("fadeOutOnStart", &ImageFade::fadeOutOnStart);
    t.Operation("FadeIn", &ImageFade::FadeIn);
    t.Operation("FadeOut", &ImageFade::FadeOut);
    t.Operation("SetAlpha", &ImageFade::SetAlpha);
}
}  // namespace hw
