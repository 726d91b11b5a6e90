/*
 * Steps the timer each frame before blending the light between its original and second colours,
 * forward on one cycle and back on the next.
 */
#include "props/DualColor.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

void DualColor::Start() {
    BeginCycle(secondsBetween);
}

void DualColor::Update() {
    Advance();
    UpdateLightSource();
}

void DualColor::UpdateLightSource() {
    SetLightColor(BackAndForth(originalColor, secondColor));
}

HW_REGISTER_COMPONENT(DualColor) {
    t.Field("secondColor", &DualColor::secondColor);
    t.Field("secondsBetween", &DualColor::secondsBetween);
}

}  // namespace ward
