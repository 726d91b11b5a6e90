/*
 * Steps the timer, then places the object between its starting position and the target's position
 * as read in Start; a target that moves later is not followed.
 */
#include "props/MoveBetween.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

void MoveBetween::Start() {
    BeginMove(targetLocation, secondsBetween, "MoveBetween");
}

void MoveBetween::Update() {
    Advance();
    UpdateLightSource();
}

void MoveBetween::UpdateLightSource() {
    transform().SetPosition(BackAndForth(originalPosition, secondPosition));
}

HW_REGISTER_COMPONENT(MoveBetween) {
    t.Field("targetLocation", &MoveBetween::targetLocation);
    t.Field("secondsBetween", &MoveBetween::secondsBetween);
}

}  // namespace ward
