// Jump targets that triggers and stage objects name: the retry from the savegame, back to
// the menu, and into "Level_2".
#include "platform/storage/SaveStore.h"
#include "progression/SaveKeys.h"
#include "progression/Settings.h"
#include "progression/Stages.h"

namespace ward {

hw::Routine Stages::Stage101() {
    // Without settings there is no slot to read: a level started on its own retries anew.
    std::string scene = "Level_1";
    if (_Settings) {
        std::optional<std::string> saved =
            SaveKeys::SavedScene(hw::SaveStore::Current(), _Settings->_SavegameSlot);
        if (saved) {
            _Settings->loadNextStage = true;
            scene = *saved;
        }
    }
    StartRoutine(LoadLevel(scene));
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage102() {
    // Without settings this is no headset run: the executable's own menu is the phone one.
    const bool headset = _Settings && _Settings->OculusVR;
    StartRoutine(LoadLevel(headset ? "Oculus_MainMenu" : "MainMenu"));
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage103() {
    return Stage102();
}

hw::Routine Stages::Stage104() {
    StartRoutine(LoadLevel("Level_2"));
    co_await hw::NextFrame();
}

}  // namespace ward
