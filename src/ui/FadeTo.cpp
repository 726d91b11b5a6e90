#include "ui/FadeTo.h"

#include "platform/core/FadeLoop.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

namespace ward {

void FadeTo::Start() {
    spriteRen = GetComponent<hw::SpriteRenderer>();
    if (spriteRen) origCol = spriteRen->color;
}

hw::Routine FadeTo::SetAlpha(float aValue) {
    if (spriteRen) spriteRen->color = {origCol.r, origCol.g, origCol.b, aValue};
    co_await hw::NextFrame();
}

hw::Routine FadeTo::setMaxAlpha() {
    StartRoutine(FadeToAlpha(maxAlpha, time));
    co_await hw::NextFrame();
}

hw::Routine FadeTo::setMinAlpha() {
    StartRoutine(FadeToAlpha(minAlpha, time));
    co_await hw::NextFrame();
}

hw::Routine FadeTo::FadeToAlpha(float aValue, float aTime) {
    if (!spriteRen) co_return;
    const float start = spriteRen->color.a;
    const hw::Color rgb = origCol;
    hw::Ref<hw::SpriteRenderer> sprite = spriteRen;
    // Bound to a local: GCC 12 destroys the temporaries of a co_await operand twice when
    // the routine is stopped while suspended in it.
    hw::Routine fade = hw::FadeLoop(aTime, [=](float t) {
        if (sprite) sprite->color = {rgb.r, rgb.g, rgb.b, start + (aValue - start) * t};
    });
    co_await fade;
}

}  // namespace ward

namespace hw {
using ward::FadeTo;
HW_REGISTER_COMPONENT(FadeTo) {
    t.Field("maxAlpha", &FadeTo::maxAlpha);
    t.Field("minAlpha", &FadeTo::minAlpha);
    t.Field("time", &FadeTo::time);
    t.Operation("SetAlpha", &FadeTo::SetAlpha);
    t.Operation("setMaxAlpha", &FadeTo::setMaxAlpha);
    t.Operation("setMinAlpha", &FadeTo::setMinAlpha);
}
}  // namespace hw
