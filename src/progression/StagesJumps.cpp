// Jump targets that triggers and stage objects name: the retry from the savegame, back to
// the menu, and into "Level_2".
#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "progression/Settings.h"
#include "progression/Stages.h"

namespace ward {

namespace {
// A savegame names its scene by name only; anything that could reach a file outside the
// scene folder is refused.
bool IsSceneName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}
}  // namespace

std::string Stages::SavegameScene() {
    // Without settings there is no slot to read: a level started on its own retries anew.
    if (!_Settings) return "Level_1";
    const int slot = _Settings->_SavegameSlot;
    std::optional<hw::SaveTypeGame> header =
        hw::SaveStore::Current().Load<hw::SaveTypeGame>(SaveKeys::Header(slot));
    if (!header) return "Level_1";
    if (!IsSceneName(header->_Scene)) {
        hw::Log::Error("Stages: the savegame of slot " + std::to_string(slot) +
                       " names no scene; a new game starts");
        return "Level_1";
    }
    _Settings->loadNextStage = true;
    return header->_Scene;
}

hw::Routine Stages::Stage101() {
    StartRoutine(LoadLevel(SavegameScene()));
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
