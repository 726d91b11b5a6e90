/*
 * Runs the headset title screen, whose panels are direct children of this object and whose labels
 * are 3D texts. Start raises the display rate in a routine of its own, finds the parts, tests the
 * save slots and fades the sound in. The handlers swap panels and change the shared Settings
 * object, which is saved when the settings or savegame panel is left. Choosing a slot leads
 * straight to the load, with no input mode to pick: ChooseSlot stores the slot, asks for its scene
 * and hands it to HeadsetSceneLoad.
 */
#include "ui/OculusMainMenu.h"

#include <fmt/format.h>
#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/headset/HeadsetDisplay.h"
#include "platform/math/Mathf.h"
#include "platform/render/TextMesh3D.h"
#include "platform/storage/SaveStore.h"
#include "player/Player.h"
#include "progression/SaveKeys.h"
#include "progression/Settings.h"
#include "ui/HeadsetSceneLoad.h"
#include "ui/MenuParts.h"
#include "ui/SavegameSlots.h"
#include "ui/SelectorTexts.h"

namespace ward {

using Parts = MenuParts;

void OculusMainMenu::Start() {
    hw::Time::SetTimeScale(1.0f);
    // Runs as a routine because it may have to wait several frames for the display; the rest of
    // the menu starts without it.
    StartRoutine(RaiseDisplayFrequency());
    FindParts();
    TestSlots();
    StartRoutine(hw::AudioListener::Fade(1.0f, kVolumeFadeSeconds));
}

// Parts that are missing stay null and are skipped where they are used. The two labels are looked
// up below _SettingsMenu, so that panel must be found before them.
void OculusMainMenu::FindParts() {
    _Settings = Settings::Find();
    hw::GameObject* self = &gameObject();
    if (hw::GameObject* fx = Parts::ChildAt(self, "FXSource"))
        _SfxSource = fx->GetComponent<hw::AudioSource>();
    if (hw::GameObject* rig = hw::GameObject::FindWithTag("Playr"))
        _Player = rig->GetComponent<Player>();
    _MainMenu = Parts::ChildAt(self, "StartMenu");
    _SavegameMenu = Parts::ChildAt(self, "SavegameMenu");
    _DeleteSavegameMenu = Parts::ChildAt(self, "DeleteSavegameMenu");
    _SettingsMenu = Parts::ChildAt(self, "SettingsMenu");
    _GraphicsText =
        Parts::ComponentAt<hw::TextMesh3D>(_SettingsMenu.get(), "GraphicsPanel/GraphicsText");
    _DifficultyText =
        Parts::ComponentAt<hw::TextMesh3D>(_SettingsMenu.get(), "DifficultyPanel/DifficultyText");
}

hw::Routine OculusMainMenu::RaiseDisplayFrequency() {
    hw::HeadsetDisplay& display = hw::HeadsetDisplay::Current();
    // The list may be empty at first. Waiting until it has an entry is also what allows
    // max_element to be dereferenced below, since on an empty list it would return the end.
    co_await hw::Until([&display] { return !display.displayFrequenciesAvailable().empty(); });
    const float current = display.displayFrequency();
    hw::Log::Info(fmt::format("===========================> Old display frequency: {}", current));
    const std::vector<float> listed = display.displayFrequenciesAvailable();
    // The current rate takes part in the comparison, so the display is never slowed down: with 72
    // now and 60 and 72 listed the result is 72, and with 90 listed as well it is 90.
    const float highest = std::max(current, *std::max_element(listed.begin(), listed.end()));
    hw::Log::Info(
        fmt::format("===========================> Setting new display frequency: {}", highest));
    display.SetDisplayFrequency(highest);
    // The frame rate target follows the display, rounded because it is a whole number.
    hw::Application::SetTargetFrameRate(hw::Mathf::RoundToInt(highest));
    if (display.fixedFoveatedRenderingSupported())
        display.SetFixedFoveatedRenderingLevel(hw::FoveationLevel::Medium);
}

void OculusMainMenu::Click() {
    if (_SfxSource && _ClickSound) _SfxSource->PlayOneShot(_ClickSound);
}

void OculusMainMenu::TestSlots() {
    SaveGame1 = SavegameSlots::Exists(1);
    SaveGame2 = SavegameSlots::Exists(2);
    SaveGame3 = SavegameSlots::Exists(3);
}

void OculusMainMenu::RefreshSlots() {
    if (!_SavegameMenu) return;
    // The slot widgets are looked up from the savegame panel itself, with no Buttons object in
    // between.
    hw::Transform& buttons = _SavegameMenu->transform();
    SavegameSlots::Refresh(buttons, 1, SaveGame1);
    SavegameSlots::Refresh(buttons, 2, SaveGame2);
    SavegameSlots::Refresh(buttons, 3, SaveGame3);
}

void OculusMainMenu::RefreshSelectorTexts() {
    if (!_Settings) return;
    Parts::SetText(_GraphicsText, GraphicsText(_Settings->Graphics()));
    Parts::SetText(_DifficultyText, DifficultyText(_Settings->Difficulty()));
}

void OculusMainMenu::MainMenu_StartGame() {
    Parts::SetActive(_MainMenu, false);
    // Redrawn before the panel is shown, from the flags that TestSlots last set.
    RefreshSlots();
    Parts::SetActive(_SavegameMenu, true);
    Click();
}

void OculusMainMenu::MainMenu_Settings() {
    Parts::SetActive(_MainMenu, false);
    Parts::SetActive(_SettingsMenu, true);
    RefreshSelectorTexts();
    Click();
}

void OculusMainMenu::MainMenu_ExitGame() {
    Parts::SetActive(_MainMenu, false);
    Click();
    hw::Application::Quit();
}

void OculusMainMenu::KeepSettings() {
    if (!_Settings) return;
    _Settings->SaveSettings();
    // Graphics levels count from 1 and quality levels from 0, so 1, 2 and 3 become 0, 1 and 2. The
    // clamp comes first, so a stored 0 still gives 0 and a stored 5 gives 2.
    hw::QualitySettings::SetQualityLevel(std::clamp(_Settings->Graphics(), 1, 3) - 1, true);
}

void OculusMainMenu::SettingsMenu_Back() {
    KeepSettings();
    Parts::SetActive(_SettingsMenu, false);
    Parts::SetActive(_MainMenu, true);
    Click();
}

// Shared by the four arrow buttons: level says which setting changes and step which way. The
// labels are refreshed after the step so that they show the new value.
void OculusMainMenu::Select(int Settings::*level, int (*step)(int)) {
    if (Settings* s = _Settings.get()) s->Step(level, step);
    RefreshSelectorTexts();
    Click();
}

void OculusMainMenu::SettingsMenu_GraphicsLeft() {
    Select(&Settings::graphics, StepDown);
}
void OculusMainMenu::SettingsMenu_GraphicsRight() {
    Select(&Settings::graphics, StepUp);
}
void OculusMainMenu::SettingsMenu_DifficultyLeft() {
    Select(&Settings::difficulty, StepDown);
}
void OculusMainMenu::SettingsMenu_DifficultyRight() {
    Select(&Settings::difficulty, StepUp);
}

void OculusMainMenu::SavegameMenu_Back() {
    KeepSettings();
    Parts::SetActive(_SavegameMenu, false);
    Parts::SetActive(_MainMenu, true);
    Click();
}

void OculusMainMenu::ChooseSlot(int slot) {
    Parts::SetActive(_SavegameMenu, false);
    Click();
    // The slot is stored before SceneToLoad is given the same settings object, so the scene is
    // chosen for the new slot. SceneToLoad is called even when there are no settings, with a null
    // pointer.
    if (_Settings) SavegameSlots::Choose(*_Settings, slot);
    const std::string scene = SavegameSlots::SceneToLoad(_Settings.get());
    // A second choice replaces the routine of the first, so a single LoadAsync is kept in
    // _Loading.
    StopRoutine(_Loading);
    _Loading = StartRoutine(LoadAsync(scene));
}

void OculusMainMenu::SavegameMenu_Block_1() {
    ChooseSlot(1);
}
void OculusMainMenu::SavegameMenu_Block_2() {
    ChooseSlot(2);
}
void OculusMainMenu::SavegameMenu_Block_3() {
    ChooseSlot(3);
}

hw::Routine OculusMainMenu::LoadAsync(std::string scene) {
    Parts::SetActive(_MainMenu, false);
    Parts::SetActive(_SavegameMenu, false);
    // This menu is the owner, so the sound fade runs on it too. The routine is held in a local,
    // which keeps it alive in this coroutine's frame while it is awaited.
    hw::Routine load = HeadsetSceneLoad(*this, _Player, std::move(scene));
    co_await load;
}

void OculusMainMenu::AskDelete(int slot) {
    // Kept for SavegameMenu_DeleteYes, which receives no slot number. The question is a panel of
    // its own here, so the savegame panel is hidden until it is answered.
    DeleteBlock = slot;
    Parts::SetActive(_SavegameMenu, false);
    Parts::SetActive(_DeleteSavegameMenu, true);
    Click();
}

void OculusMainMenu::SavegameMenu_DeleteBlock_1() {
    AskDelete(1);
}
void OculusMainMenu::SavegameMenu_DeleteBlock_2() {
    AskDelete(2);
}
void OculusMainMenu::SavegameMenu_DeleteBlock_3() {
    AskDelete(3);
}

void OculusMainMenu::SavegameMenu_DeleteYes() {
    SaveKeys::DeleteSlot(hw::SaveStore::Current(), DeleteBlock);
    // The flags are tested again after the deletion and before the redraw, and the savegame panel
    // returns only when its slots are up to date.
    TestSlots();
    RefreshSlots();
    Parts::SetActive(_DeleteSavegameMenu, false);
    Parts::SetActive(_SavegameMenu, true);
}

// Nothing was deleted, so the slots need no new test or redraw. DeleteBlock keeps its number until
// the next AskDelete overwrites it.
void OculusMainMenu::SavegameMenu_DeleteNo() {
    Parts::SetActive(_DeleteSavegameMenu, false);
    Parts::SetActive(_SavegameMenu, true);
}

// Registers the click sound, the slot state and the button handlers by name; a new button handler
// needs its own line here to be registered.
HW_REGISTER_COMPONENT(OculusMainMenu) {
    t.Field("_ClickSound", &OculusMainMenu::_ClickSound);
    t.Field("SaveGame1", &OculusMainMenu::SaveGame1);
    t.Field("SaveGame2", &OculusMainMenu::SaveGame2);
    t.Field("SaveGame3", &OculusMainMenu::SaveGame3);
    t.Field("DeleteBlock", &OculusMainMenu::DeleteBlock);
    t.Operation("MainMenu_StartGame", &OculusMainMenu::MainMenu_StartGame);
    t.Operation("MainMenu_Settings", &OculusMainMenu::MainMenu_Settings);
    t.Operation("MainMenu_ExitGame", &OculusMainMenu::MainMenu_ExitGame);
    t.Operation("SettingsMenu_Back", &OculusMainMenu::SettingsMenu_Back);
    t.Operation("SettingsMenu_GraphicsLeft", &OculusMainMenu::SettingsMenu_GraphicsLeft);
    t.Operation("SettingsMenu_GraphicsRight", &OculusMainMenu::SettingsMenu_GraphicsRight);
    t.Operation("SettingsMenu_DifficultyLeft", &OculusMainMenu::SettingsMenu_DifficultyLeft);
    t.Operation("SettingsMenu_DifficultyRight", &OculusMainMenu::SettingsMenu_DifficultyRight);
    t.Operation("SavegameMenu_Back", &OculusMainMenu::SavegameMenu_Back);
    t.Operation("SavegameMenu_Block_1", &OculusMainMenu::SavegameMenu_Block_1);
    t.Operation("SavegameMenu_Block_2", &OculusMainMenu::SavegameMenu_Block_2);
    t.Operation("SavegameMenu_Block_3", &OculusMainMenu::SavegameMenu_Block_3);
    t.Operation("SavegameMenu_DeleteBlock_1", &OculusMainMenu::SavegameMenu_DeleteBlock_1);
    t.Operation("SavegameMenu_DeleteBlock_2", &OculusMainMenu::SavegameMenu_DeleteBlock_2);
    t.Operation("SavegameMenu_DeleteBlock_3", &OculusMainMenu::SavegameMenu_DeleteBlock_3);
    t.Operation("SavegameMenu_DeleteYes", &OculusMainMenu::SavegameMenu_DeleteYes);
    t.Operation("SavegameMenu_DeleteNo", &OculusMainMenu::SavegameMenu_DeleteNo);
}

}  // namespace ward
