/*
 * Runs the phone title screen as a set of panels that are switched on and off by name-found
 * references. Start looks up the parts, tests which save slots exist and fades the sound in;
 * button handlers then move between panels, mainly through Switch. Choosing a slot and an input
 * mode writes to the shared Settings object, and LoadGame reads the scene to load from it, so
 * those writes must come first. LoadAsync then shows the loading panel, fades the sound out and
 * follows the load until it is done or reports an error.
 */
#include "ui/MainMenu.h"

#include <algorithm>

#include "ads/AdService.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/FadeLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneSwitcher.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIRect.h"
#include "platform/storage/SaveStore.h"
#include "player/Gamepad.h"
#include "progression/SaveKeys.h"
#include "progression/Settings.h"
#include "ui/MenuParts.h"
#include "ui/SavegameSlots.h"
#include "ui/SelectorTexts.h"

namespace ward {

namespace {
using Parts = MenuParts;

void SetActive(const hw::Ref<hw::GameObject>& part, bool active) {
    Parts::SetActive(part, active);
}

// A null root or a path that finds nothing is skipped, so callers need not check that the scene
// has the part.
void SetChildActive(hw::GameObject* root, const char* path, bool active) {
    if (hw::GameObject* go = Parts::ChildAt(root, path)) go->SetActive(active);
}
}  // namespace

void MainMenu::Start() {
    hw::Time::SetTimeScale(1.0f);
    hw::Application::SetTargetFrameRate(60);
    // The lookups come first because StopXR below needs _Settings. TestSlots fills the flags that
    // RefreshSlots draws when the savegame panel opens.
    FindParts();
    TestSlots();
    if (hw::GameObject* lights = hw::GameObject::FindWithTag("MenuLights")) {
        SetChildActive(lights, "FlickerLight_1", false);
        SetChildActive(lights, "FlickerLight_2", false);
        SetChildActive(lights, "FlickerLight_3", true);
        SetChildActive(lights, "FlickerLight_4", true);
    }
    // The menu runs without the XR view, whatever mode was played last.
    if (_Settings) _Settings->StopXR();
    // StartVolumeFade begins at the current volume, so setting it to 0 here makes the fade-in run
    // the whole way from silence to 1.
    hw::AudioListener::SetVolume(0.0f);
    StartVolumeFade(true);
}

// A part that is not found stays null, and the code that uses it checks for that. The consent
// dialogue is the Canvas of the object tagged Settings, not the Canvas of this menu, so it is
// looked up separately.
void MainMenu::FindParts() {
    if (hw::GameObject* settings = hw::GameObject::FindWithTag("Settings")) {
        _Settings = settings->GetComponent<Settings>();
        _AdService = settings->GetComponent<AdService>();
        _GDPRConsent = Parts::ChildAt(settings, "Canvas");
    }
    _SfxSource = Parts::ComponentAt<hw::AudioSource>(&gameObject(), "FXSource");
    hw::GameObject* canvas = Parts::ChildAt(&gameObject(), "Canvas");
    _MainMenu = Parts::ChildAt(canvas, "StartMenu");
    _SavegameMenu = Parts::ChildAt(canvas, "SavegameMenu");
    _SelectMenu = Parts::ChildAt(canvas, "SelectMenu");
    _VRMenu = Parts::ChildAt(canvas, "VRMenu");
    _SettingsMenu = Parts::ChildAt(canvas, "SettingsMenu");
    _GamepadMenu = Parts::ChildAt(canvas, "VRGamepad");
    _LoadingScreen = Parts::ChildAt(canvas, "Loading");
    _GraphicsText = Parts::ComponentAt<hw::TextLabel>(
        canvas, "SettingsMenu/Buttons/GraphicsPanel/GraphicsText");
    _DifficultyText = Parts::ComponentAt<hw::TextLabel>(
        canvas, "SettingsMenu/Buttons/DifficultyPanel/DifficultyText");
    _ProgressFill = Parts::ComponentAt<hw::UIRect>(canvas, "Loading/Progress/Fill");
}

void MainMenu::Click() {
    if (_SfxSource && _ClickSound) _SfxSource->PlayOneShot(_ClickSound);
}

void MainMenu::Switch(const hw::Ref<hw::GameObject>& from, const hw::Ref<hw::GameObject>& to) {
    Click();
    SetActive(from, false);
    SetActive(to, true);
}

// --- start panel -------------------------------------------------------------------------

void MainMenu::MainMenu_StartGame() {
    Click();
    SetActive(_MainMenu, false);
    // The slots are redrawn while the panel is still hidden, so it appears with its contents up to
    // date.
    RefreshSlots();
    SetActive(_SavegameMenu, true);
}

void MainMenu::MainMenu_Settings() {
    Switch(_MainMenu, _SettingsMenu);
    RefreshSelectorTexts();
}

// The name is a key that Application::Address turns into the URL to open, so no handler holds a
// URL itself.
void MainMenu::OpenAddress(const char* name) {
    Click();
    hw::Application::OpenURL(hw::Application::Address(name));
}

void MainMenu::MainMenu_KelvaranGames() {
    switch (hw::Application::platform()) {
        case hw::RuntimePlatform::Android:
            OpenAddress("store");
            break;
        case hw::RuntimePlatform::IPhone:
            OpenAddress("appstore");
            break;
        case hw::RuntimePlatform::Desktop:
            OpenAddress("web");
            break;
    }
}

void MainMenu::MainMenu_Twitter() {
    OpenAddress("twitter");
}

void MainMenu::MainMenu_Facebook() {
    OpenAddress("facebook");
}

// Only shows the dialogue; the panel that was open stays open.
void MainMenu::ShowGDPRDialogue() {
    Click();
    SetActive(_GDPRConsent, true);
}

// --- settings panel ----------------------------------------------------------------------

void MainMenu::SettingsMenu_Back() {
    Click();
    if (_Settings) {
        // Leaving the panel is the point where this menu saves the stepped values and applies the
        // graphics level.
        _Settings->SaveSettings();
        _Settings->UpdateGraphics();
    }
    SetActive(_SettingsMenu, false);
    SetActive(_MainMenu, true);
}

// Without a settings object the labels keep the text they had. The same holds for a single label
// when its level has no word, because SetText ignores an empty optional.
void MainMenu::RefreshSelectorTexts() {
    if (!_Settings) return;
    MenuParts::SetText(_GraphicsText, GraphicsText(_Settings->Graphics()));
    MenuParts::SetText(_DifficultyText, DifficultyText(_Settings->Difficulty()));
}

// One body serves all four arrow buttons: the member pointer picks the level and the function
// gives the direction. GraphicsRight, for example, passes &Settings::graphics and StepUp. The
// texts are read back from the settings afterwards, so they show the value that was really stored.
void MainMenu::Select(int Settings::*level, int (*step)(int)) {
    Click();
    if (Settings* s = _Settings.get()) s->Step(level, step);
    RefreshSelectorTexts();
}

void MainMenu::SettingsMenu_GraphicsLeft() {
    Select(&Settings::graphics, StepDown);
}
void MainMenu::SettingsMenu_GraphicsRight() {
    Select(&Settings::graphics, StepUp);
}
void MainMenu::SettingsMenu_DifficultyLeft() {
    Select(&Settings::difficulty, StepDown);
}
void MainMenu::SettingsMenu_DifficultyRight() {
    Select(&Settings::difficulty, StepUp);
}

// --- savegame panel ----------------------------------------------------------------------

bool& MainMenu::SlotFlag(int slot) {
    // Returns a reference so that TestSlots can assign through it. Slots count from 1, and a
    // number other than 1 or 2 lands on SaveGame3, so callers must stay within 1 to 3.
    return slot == 1 ? SaveGame1 : slot == 2 ? SaveGame2 : SaveGame3;
}

// Brings the three flags in line with the saved data. RefreshSlots draws from the flags, so this
// has to run again after a slot is deleted.
void MainMenu::TestSlots() {
    for (int slot = 1; slot <= SaveKeys::kSlots; ++slot)
        SlotFlag(slot) = SavegameSlots::Exists(slot);
}

void MainMenu::RefreshSlots() {
    // The slot widgets are looked up below the Buttons child; if the panel or that child is
    // missing, nothing is drawn.
    hw::GameObject* buttons = Parts::ChildAt(_SavegameMenu.get(), "Buttons");
    if (!buttons) return;
    for (int slot = 1; slot <= SaveKeys::kSlots; ++slot)
        SavegameSlots::Refresh(buttons->transform(), slot, SlotFlag(slot));
}

void MainMenu::SavegameMenu_Back() {
    Switch(_SavegameMenu, _MainMenu);
}

// Only records the slot. The load starts later, once an input mode is chosen and LoadGame asks
// which scene belongs to these settings.
void MainMenu::ChooseSlot(int slot) {
    Switch(_SavegameMenu, _SelectMenu);
    if (_Settings) SavegameSlots::Choose(*_Settings, slot);
}

void MainMenu::SavegameMenu_Block_1() {
    ChooseSlot(1);
}
void MainMenu::SavegameMenu_Block_2() {
    ChooseSlot(2);
}
void MainMenu::SavegameMenu_Block_3() {
    ChooseSlot(3);
}

void MainMenu::AskDelete(int slot) {
    // The slot is remembered here because the confirm buttons carry no number: after
    // DeleteBlock_2, a Yes deletes slot 2. The question is a child of the savegame panel, so that
    // panel has to stay active beneath it.
    DeleteBlock = slot;
    Click();
    SetChildActive(_SavegameMenu.get(), "ConfirmDelete", true);
    Click();
}

void MainMenu::SavegameMenu_DeleteBlock_1() {
    AskDelete(1);
}
void MainMenu::SavegameMenu_DeleteBlock_2() {
    AskDelete(2);
}
void MainMenu::SavegameMenu_DeleteBlock_3() {
    AskDelete(3);
}

void MainMenu::SavegameMenu_DeleteYes() {
    Click();
    // The order matters: the slot is deleted, then the flags are tested again, then the widgets
    // are drawn from them. Drawing before the test would still show the deleted game.
    SaveKeys::DeleteSlot(hw::SaveStore::Current(), DeleteBlock);
    TestSlots();
    RefreshSlots();
    SetChildActive(_SavegameMenu.get(), "ConfirmDelete", false);
}

void MainMenu::SavegameMenu_DeleteNo() {
    Click();
    SetChildActive(_SavegameMenu.get(), "ConfirmDelete", false);
}

// --- input mode panels -------------------------------------------------------------------

void MainMenu::SetMode(bool vr, bool controller, bool vrTouch) {
    // The three flags are always written together, so none is left over from an earlier choice. In
    // the order VR, controller, touch, the callers pass false, false, false for standard; true,
    // false, false for no input; true, false, true for button input; and true, true, false for a
    // gamepad.
    if (!_Settings) return;
    _Settings->useVR = vr;
    _Settings->useController = controller;
    _Settings->useVRTouch = vrTouch;
}

void MainMenu::SelectMenu_StandardMode() {
    Click();
    SetActive(_SelectMenu, false);
    // The mode is set before LoadGame because LoadAsync reads useVR to decide whether an advert
    // comes first.
    SetMode(false, false, false);
    LoadGame();
}

// Without a gyroscope the VR panel is not opened; the Error child appears on top of the input mode
// panel, which stays active.
void MainMenu::SelectMenu_VRMode() {
    if (hw::Input::gyroSupported()) {
        Switch(_SelectMenu, _VRMenu);
    } else {
        Click();
        SetChildActive(_SelectMenu.get(), "Error", true);
    }
}

// Goes to the VR panel without the gyroscope test, so the player can still choose VR on a device
// that fails it.
void MainMenu::SelectMenu_VRModeManual() {
    Switch(_SelectMenu, _VRMenu);
}

void MainMenu::SelectMenu_ErrorBack() {
    Click();
    SetChildActive(_SelectMenu.get(), "Error", false);
}

void MainMenu::SelectMenu_Back() {
    Switch(_SelectMenu, _SavegameMenu);
}

void MainMenu::VRMenu_NoInput() {
    Click();
    SetActive(_VRMenu, false);
    SetMode(true, false, false);
    LoadGame();
}

void MainMenu::VRMenu_ButtonInput() {
    Click();
    SetActive(_VRMenu, false);
    SetMode(true, false, true);
    LoadGame();
}

void MainMenu::VRMenu_GamepadInput() {
    // The panel is shown before its Gamepad component is told to start. The input mode is not
    // written yet; that waits for GamepadMenu_Done, so going back leaves the flags untouched.
    Switch(_VRMenu, _GamepadMenu);
    if (Gamepad* pad = _GamepadMenu ? _GamepadMenu->GetComponent<Gamepad>() : nullptr)
        pad->StartConfig();
}

void MainMenu::VRMenu_Back() {
    Switch(_VRMenu, _SelectMenu);
}

void MainMenu::GamepadMenu_Done() {
    Click();
    SetActive(_GamepadMenu, false);
    SetMode(true, true, false);
    LoadGame();
}

void MainMenu::GamepadMenu_Back() {
    Switch(_GamepadMenu, _VRMenu);
}

// --- leaving for the level ---------------------------------------------------------------

void MainMenu::LoadGame() {
    // Ends an earlier LoadAsync so that two of them never drive the progress bar together. The
    // scene name is worked out now, from the slot and mode already in the settings.
    StopRoutine(_Loading);
    _Loading = StartRoutine(LoadAsync(SavegameSlots::SceneToLoad(_Settings.get())));
}

// The scene name is taken by value because the coroutine still needs it after its waits, when the
// caller's string is gone.
hw::Routine MainMenu::LoadAsync(std::string scene) {
    SetActive(_GamepadMenu, false);
    SetActive(_SelectMenu, false);
    SetActive(_VRMenu, false);
    SetActive(_MainMenu, false);
    SetActive(_LoadingScreen, true);
    ShowProgress(0);
    StartVolumeFade(false);
    // Hands control back to the frame loop, so the loading panel can be drawn before the load
    // begins.
    co_await hw::Wait(kLoadDelay);
    // The advert is shown for VR modes only. Its wait puts the load request at 0.1 + 1.5 = 1.6 s,
    // after the 1 s sound fade; without it the request comes at 0.1 s, in the middle of the fade.
    if (_AdService && _Settings && _Settings->useVR) {
        _AdService->ForceInterstitial();
        co_await hw::Wait(kAdvertWait);
    }
    _Load = world().LoadSceneAsync(scene);
    // The member lets levelLoad() report the load, while the local share keeps the object alive
    // for this loop even if the member changes.
    std::shared_ptr<hw::AsyncLoad> load = _Load;
    // An error also ends the loop, since a failed load might never set isDone.
    while (!load->isDone && load->error.empty()) {
        ShowProgress(load->progress);
        co_await hw::NextFrame();
    }
}

void MainMenu::ShowProgress(float progress) {
    // The clamp keeps the fill inside its bar: 0.4 puts the right edge at 40 percent, and 1.2
    // would be held at 1.
    if (_ProgressFill) _ProgressFill->anchorMax.x = std::clamp(progress, 0.0f, 1.0f);
}

void MainMenu::StartVolumeFade(bool on) {
    // One fade at a time: a fade-out started during the fade-in must not be overwritten by it.
    StopRoutine(_VolumeFade);
    // Starting from the present volume avoids a jump: if the fade-in has only reached 0.4 when a
    // level is chosen, the fade-out runs from 0.4 to 0.
    _VolumeFade = StartRoutine(hw::FadeValue(hw::AudioListener::volume(), on ? 1.0f : 0.0f,
                                             kVolumeFadeSeconds, &hw::AudioListener::SetVolume));
}

// The strings are the names under which the members are registered, and they do not follow when a
// C++ member is renamed.
HW_REGISTER_COMPONENT(MainMenu) {
    t.Field("_ClickSound", &MainMenu::_ClickSound);
    t.Field("SaveGame1", &MainMenu::SaveGame1);
    t.Field("SaveGame2", &MainMenu::SaveGame2);
    t.Field("SaveGame3", &MainMenu::SaveGame3);
    t.Field("DeleteBlock", &MainMenu::DeleteBlock);
    t.Operation("MainMenu_StartGame", &MainMenu::MainMenu_StartGame);
    t.Operation("MainMenu_Settings", &MainMenu::MainMenu_Settings);
    t.Operation("MainMenu_KelvaranGames", &MainMenu::MainMenu_KelvaranGames);
    t.Operation("MainMenu_Twitter", &MainMenu::MainMenu_Twitter);
    t.Operation("MainMenu_Facebook", &MainMenu::MainMenu_Facebook);
    t.Operation("ShowGDPRDialogue", &MainMenu::ShowGDPRDialogue);
    t.Operation("SettingsMenu_Back", &MainMenu::SettingsMenu_Back);
    t.Operation("SettingsMenu_GraphicsLeft", &MainMenu::SettingsMenu_GraphicsLeft);
    t.Operation("SettingsMenu_GraphicsRight", &MainMenu::SettingsMenu_GraphicsRight);
    t.Operation("SettingsMenu_DifficultyLeft", &MainMenu::SettingsMenu_DifficultyLeft);
    t.Operation("SettingsMenu_DifficultyRight", &MainMenu::SettingsMenu_DifficultyRight);
    t.Operation("SavegameMenu_Back", &MainMenu::SavegameMenu_Back);
    t.Operation("SavegameMenu_Block_1", &MainMenu::SavegameMenu_Block_1);
    t.Operation("SavegameMenu_Block_2", &MainMenu::SavegameMenu_Block_2);
    t.Operation("SavegameMenu_Block_3", &MainMenu::SavegameMenu_Block_3);
    t.Operation("SavegameMenu_DeleteBlock_1", &MainMenu::SavegameMenu_DeleteBlock_1);
    t.Operation("SavegameMenu_DeleteBlock_2", &MainMenu::SavegameMenu_DeleteBlock_2);
    t.Operation("SavegameMenu_DeleteBlock_3", &MainMenu::SavegameMenu_DeleteBlock_3);
    t.Operation("SavegameMenu_DeleteYes", &MainMenu::SavegameMenu_DeleteYes);
    t.Operation("SavegameMenu_DeleteNo", &MainMenu::SavegameMenu_DeleteNo);
    t.Operation("SelectMenu_StandardMode", &MainMenu::SelectMenu_StandardMode);
    t.Operation("SelectMenu_VRMode", &MainMenu::SelectMenu_VRMode);
    t.Operation("SelectMenu_VRModeManual", &MainMenu::SelectMenu_VRModeManual);
    t.Operation("SelectMenu_ErrorBack", &MainMenu::SelectMenu_ErrorBack);
    t.Operation("SelectMenu_Back", &MainMenu::SelectMenu_Back);
    t.Operation("VRMenu_NoInput", &MainMenu::VRMenu_NoInput);
    t.Operation("VRMenu_ButtonInput", &MainMenu::VRMenu_ButtonInput);
    t.Operation("VRMenu_GamepadInput", &MainMenu::VRMenu_GamepadInput);
    t.Operation("VRMenu_Back", &MainMenu::VRMenu_Back);
    t.Operation("GamepadMenu_Done", &MainMenu::GamepadMenu_Done);
    t.Operation("GamepadMenu_Back", &MainMenu::GamepadMenu_Back);
}

}  // namespace ward
