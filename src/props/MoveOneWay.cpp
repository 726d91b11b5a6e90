#include "props/MoveOneWay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void MoveOneWay::Start() {
    BeginCycle(secondsBetween);
    if (targetLocation)
        secondPosition = targetLocation->transform().position();
    else
        hw::Log::Error("ERROR: targetLocation was null, MoveOneWay");
}

void MoveOneWay::Update() {
    timePassed = GameTime();
    ChangeTimer();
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
