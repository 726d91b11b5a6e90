#include "props/MoveBetween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void MoveBetween::Start() {
    BeginCycle(secondsBetween);
    if (targetLocation)
        secondPosition = targetLocation->transform().position();
    else
        hw::Log::Error("ERROR: targetLocation was null, MoveBetween");
}

void MoveBetween::Update() {
    timePassed = GameTime();
    ChangeTimer();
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
