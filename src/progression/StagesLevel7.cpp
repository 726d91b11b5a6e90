// The stages of "Level_7": the courtyard and the end of the story.
#include "platform/analytics/Analytics.h"
#include "player/Player.h"
#include "progression/Settings.h"
#include "progression/Stages.h"
#include "ui/TouchMenu.h"

namespace ward {

hw::Routine Stages::Stage25() {
    SaveLevel("");
    StartRoutine(StartAudio("Music1", 3));
    StartRoutine(StartAudio("Outside", 3));
    co_await hw::Wait(1.0);
    StartRoutine(StartAudio("CloseDoor", 0));
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage26() {
    StartMusic2();
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage27() {
    hw::Analytics::Current().CustomEvent("Level_FullGameEnd");
    if (_Player) {
        _Player->CloseEyes();
        _Player->DisableControls(true);
    }
    StartRoutine(StopAudio("Music2", 3));
    StartRoutine(StopAudio("Outside", 3));
    StartRoutine(StartAudio("End", 3));
    co_await hw::Wait(29.0);
    // A level started on its own ends like the VR modes, as its death sequence does.
    if (!_Settings || _Settings->useVR) {
        StartRoutine(StopAudio("End", 1));
        StartRoutine(LoadLevel("Level_End_FullGame"));
    } else {
        if (_Player) _Player->EnableControls();
        if (_TouchMenu)
            _TouchMenu->LoadGameEndMenu();
        else
            ReportMissing("TouchMenu");
    }
    co_await hw::NextFrame();
}

}  // namespace ward
