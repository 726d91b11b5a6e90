#include "ui/Eyes.h"

#include "platform/core/FadeLoop.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Image.h"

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
    StartRoutine(FadeToAlpha(aValue, nextTime));
}

void Eyes::SetAlpha(float aValue) {
    if (myImage) myImage->color.a = aValue;
}

hw::Routine Eyes::FadeToAlpha(float aValue, float aTime) {
    if (!myImage) co_return;
    const hw::Color start = myImage->color;
    const hw::Color end{start.r, start.g, start.b, aValue};
    hw::Ref<hw::Image> image = myImage;
    // Bound to a local: GCC 12 destroys the temporaries of a co_await operand twice when
    // the routine is stopped while suspended in it.
    hw::Routine fade = hw::FadeLoop(aTime, [=](float t) {
        if (image) image->color = hw::Color::Lerp(start, end, t);
    });
    co_await fade;
}

hw::Routine Eyes::SetEndValue(float value, float delay) {
    co_await hw::Wait(delay);
    SetAlpha(value);
    co_await hw::NextFrame();
}

}  // namespace ward

namespace hw {
using ward::Eyes;
HW_REGISTER_COMPONENT(Eyes) {
    t.Field("time", &Eyes::time);
    t.Operation("CloseEyes", &Eyes::CloseEyes);
    t.Operation("OpenEyes", &Eyes::OpenEyes);
    t.Operation("SetAlpha", &Eyes::SetAlpha);
}
}  // namespace hw
