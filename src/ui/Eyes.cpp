/*
 * Changes the alpha of the image found in Start, at once or over time. CloseEyes and OpenEyes each
 * start two routines of the same length, a fade and a delayed write of the end value.
 */
#include "ui/Eyes.h"

#include "platform/core/FadeLoop.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Image.h"
#include "ui/WaitThen.h"

namespace ward {

void Eyes::Start() {
    myImage = GetComponent<hw::Image>();
}

void Eyes::CloseEyes() {
    StartRoutine(FadeToAlpha(1, time));
    StartRoutine(SetEndValue(1, time));
}

void Eyes::OpenEyes() {
    StartRoutine(FadeToAlpha(0, time));
    StartRoutine(SetEndValue(0, time));
}

void Eyes::FadeAlpha(float aValue, float nextTime) {
    // Starts the fade alone, without the delayed end write of CloseEyes and OpenEyes.
    StartRoutine(FadeToAlpha(aValue, nextTime));
}

void Eyes::SetAlpha(float aValue) {
    if (myImage) myImage->color.a = aValue;
}

hw::Routine Eyes::FadeToAlpha(float aValue, float aTime) {
    hw::Ref<hw::Image> image = myImage;
    // Read once, so each step writes back this red, green and blue, undoing a tint set during the
    // fade. Without an image the default colour merely fills in and nothing is written.
    const hw::Color start = image ? image->color : hw::Color{};
    return hw::FadeValue(start.a, aValue, aTime, [image, start](float alpha) {
        if (image) image->color = {start.r, start.g, start.b, alpha};
    });
}

hw::Routine Eyes::SetEndValue(float value, float delay) {
    // The routine runs on this component and stops with it.
    return WaitThen(delay, [this, value] { SetAlpha(value); });
}

HW_REGISTER_COMPONENT(Eyes) {
    t.Field("time", &Eyes::time);
    t.Operation("CloseEyes", &Eyes::CloseEyes);
    t.Operation("OpenEyes", &Eyes::OpenEyes);
    t.Operation("SetAlpha", &Eyes::SetAlpha);
    t.Operation("FadeAlpha", &Eyes::FadeAlpha);
}

}  // namespace ward
