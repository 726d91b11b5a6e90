/*
 * Steps the timer, then blends from the original colour; the direction flag that flips at each
 * cycle's end is ignored, so the colour snaps back.
 */
#include "props/DualColorSimple.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

void DualColorSimple::Start() {
    BeginCycle(secondsBetween);
}

void DualColorSimple::Update() {
    Advance();
    UpdateLightSource();
}

void DualColorSimple::UpdateLightSource() {
    SetLightColor(hw::Color::Lerp(originalColor, secondColor, timer));
}

HW_REGISTER_COMPONENT(DualColorSimple) {
    t.Field("secondColor", &DualColorSimple::secondColor);
    t.Field("secondsBetween", &DualColorSimple::secondsBetween);
}

}  // namespace ward
