// The stages of "Level_6": the basement below the lift, and the way out to "Level_7".
#include "progression/Stages.h"

namespace ward {

hw::Routine Stages::Stage22() {
    SaveLevel("Level_6");
    StartRoutine(StartAudio("Music1", 3));
    co_await hw::Wait(1.0);
    StartRoutine(StartAudio("ElevatorStop", 0.2f));
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage23() {
    StartMusic2();
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage24() {
    co_await hw::Wait(1.0);
    StartRoutine(StopAudio("Music2", 1));
    StartRoutine(LoadLevel("Level_7"));
}

}  // namespace ward
