/*
 * Steps the timer, then places the object between start and target; the direction flag is ignored,
 * so each wrap to 0 puts it back at the start.
 */
#include "props/MoveOneWay.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

void MoveOneWay::Start() {
    BeginMove(targetLocation, secondsBetween, "MoveOneWay");
}

void MoveOneWay::Update() {
    Advance();
    UpdateLightSource();
}

void MoveOneWay::UpdateLightSource() {
    transform().SetPosition(hw::Vector3::Lerp(originalPosition, secondPosition, timer));
}

HW_REGISTER_COMPONENT(MoveOneWay) {
    t.Field("targetLocation", &MoveOneWay::targetLocation);
    t.Field("secondsBetween", &MoveOneWay::secondsBetween);
}

}  // namespace ward
