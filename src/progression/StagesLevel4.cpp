// The stages of "Level_4": the office floor where the player takes up the gun, and the way
// down to "Level_5".
#include "platform/core/GameObject.h"
#include "player/RightHand.h"
#include "progression/Stages.h"

namespace ward {

hw::Routine Stages::Stage13() {
    SaveLevel("Level_4");
    if (ShowInterstitial()) co_await hw::Wait(0.5);
    StartRoutine(StartAudio("Music1", 3));
    co_await hw::Wait(1.0);
    StartRoutine(StartAudio("CloseDoor", 0));
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage14() {
    hw::GameObject* player = hw::GameObject::FindWithTag("Playr");
    hw::Ref<RightHand> rh = player ? player->GetComponentInChildren<RightHand>() : nullptr;
    if (!rh) ReportMissing("RightHand");
    co_await hw::Wait(0.3);
    if (rh) rh->Armed();
    StartMusic2();
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage15() {
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage16() {
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage17() {
    co_await hw::Wait(7.0);
    StartRoutine(LoadLevel("Level_5"));
}

}  // namespace ward
