/*
 * Shows save slots as buttons and turns a chosen slot into the scene to load. Choose must run
 * before SceneToLoad: it stores the slot number and the loadNextStage flag in Settings, and
 * SceneToLoad reads both back from there. Whether a slot is used rests on its header key alone,
 * and a missing button or caption is skipped without an error.
 */
#include "ui/SavegameSlots.h"

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextMesh3D.h"
#include "platform/storage/SaveStore.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "progression/Settings.h"

namespace ward {

namespace {
hw::GameObject* ChildOf(hw::Transform& parent, const std::string& name) {
    hw::Transform* t = parent.Find(name);
    return t ? &t->gameObject() : nullptr;
}

void Caption(hw::GameObject& card, const char* child, const std::string& text) {
    if (hw::GameObject* label = ChildOf(card.transform(), child))
        SavegameSlots::SetText(*label, text);
}
}  // namespace

bool SavegameSlots::Exists(int slot) {
    return hw::SaveStore::Current().Exists(SaveKeys::Header(slot));
}

void SavegameSlots::Refresh(hw::Transform& buttons, int slot, bool used) {
    const std::string block = "GameBlock_" + std::to_string(slot);
    hw::GameObject* newButton = ChildOf(buttons, block + "_New");
    hw::GameObject* loadButton = ChildOf(buttons, block + "_Load");
    if (newButton) newButton->SetActive(!used);
    if (loadButton) loadButton->SetActive(used);
    if (!used || !loadButton) return;
    std::optional<hw::SaveTypeGame> header =
        hw::SaveStore::Current().Load<hw::SaveTypeGame>(SaveKeys::Header(slot));
    // A header that exists but does not load leaves the Load button shown with the captions it
    // already had.
    if (!header) return;
    Caption(*loadButton, "GameDateTxt", header->_Date);
    Caption(*loadButton, "GameTimeTxt", header->_Time);
    Caption(*loadButton, "GameSceneTxt", header->_Scene);
}

void SavegameSlots::Choose(Settings& settings, int slot) {
    settings._SavegameSlot = slot;
    settings.loadNextStage = Exists(slot);
}

std::string SavegameSlots::SceneToLoad(Settings* settings) {
    if (!settings || !settings->loadNextStage) {
        // Ammunition is cleared only on the new-game path; null settings also start Level_1, with
        // nothing to clear.
        if (settings) settings->_Ammunition = 0;
        return "Level_1";
    }
    return SaveKeys::SceneOfSlot(hw::SaveStore::Current(), settings->_SavegameSlot);
}

void SavegameSlots::SetText(hw::GameObject& object, const std::string& text) {
    // Two separate tests, so an object carrying both kinds gets the text on both.
    if (auto* label = object.GetComponent<hw::TextLabel>()) label->text = text;
    if (auto* mesh = object.GetComponent<hw::TextMesh3D>()) mesh->text = text;
}

}  // namespace ward
