/*
 * Sets or fades a sprite's alpha through routines. Each write combines the new alpha with the red,
 * green and blue noted in Start, so a tint set later is lost at the next write.
 */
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
    // The fade is a routine of its own. This one ends a frame later without waiting for it, so
    // whoever waits on it carries on before the fade is done.
    StartRoutine(FadeToAlpha(maxAlpha, time));
    co_await hw::NextFrame();
}

hw::Routine FadeTo::setMinAlpha() {
    StartRoutine(FadeToAlpha(minAlpha, time));
    co_await hw::NextFrame();
}

hw::Routine FadeTo::FadeToAlpha(float aValue, float aTime) {
    hw::Ref<hw::SpriteRenderer> sprite = spriteRen;
    // Begins at the present alpha, so a fade started halfway does not jump, yet still takes the
    // whole aTime.
    const float start = sprite ? sprite->color.a : 0.0f;
    const hw::Color c = origCol;
    return hw::FadeValue(start, aValue, aTime, [sprite, c](float alpha) {
        if (sprite) sprite->color = {c.r, c.g, c.b, alpha};
    });
}

HW_REGISTER_COMPONENT(FadeTo) {
    t.Field("maxAlpha", &FadeTo::maxAlpha);
    t.Field("minAlpha", &FadeTo::minAlpha);
    t.Field("time", &FadeTo::time);
    t.Operation("SetAlpha", &FadeTo::SetAlpha);
    t.Operation("setMaxAlpha", &FadeTo::setMaxAlpha);
    t.Operation("setMinAlpha", &FadeTo::setMinAlpha);
}

}  // namespace ward
