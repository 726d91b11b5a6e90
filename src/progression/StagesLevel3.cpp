// The stages of "Level_3": arriving outside by car, and the door into "Level_4".
#include "progression/Stages.h"

namespace ward {

hw::Routine Stages::Stage11() {
    SaveLevel("Level_3");
    if (ShowInterstitial()) co_await hw::Wait(0.5);
    StartRoutine(StartAudio("Outside", 3));
    co_await hw::Wait(1.0);
    StartRoutine(StartAudio("Car", 0));
    co_await hw::Wait(3.0);
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage12() {
    co_await hw::Wait(1.2);
    StartRoutine(StartAudio("OpenDoor", 0));
    StartRoutine(LoadLevel("Level_4"));
}

}  // namespace ward
