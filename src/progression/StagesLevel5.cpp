// The stages of "Level_5": the lift, its wait, and the ride down to "Level_6".
#include "progression/Management.h"
#include "progression/Stages.h"

namespace ward {

hw::Routine Stages::Stage18() {
    SaveLevel("Level_5");
    StartRoutine(StartAudio("Music1", 10));
    co_await hw::Wait(0.4);
    StartRoutine(StartAudio("ElevatorStop", 0.2f));
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage19() {
    co_await hw::Wait(9.0);
    if (_Management) _Management->GoToNextStage();
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage20() {
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage21() {
    StartRoutine(StopAudio("Music1", 10));
    StartRoutine(StartAudio("ElevatorStart", 0.2f));
    co_await hw::Wait(10.0);
    StartRoutine(StopAudio("ElevatorStart", 1));
    StartRoutine(LoadLevel("Level_6"));
}

}  // namespace ward
