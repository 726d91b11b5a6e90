/*
 * Freezes the game behind a menu panel and handles the buttons on it. ShowPanel is the common way
 * in: it records the panel as _ActiveMenu, which a settings page hides on opening and brings back
 * on closing. The ways out set the time scale back to 1, either in ContinueGame or in Leave, which
 * also loads the next scene. Settings and ads come from the object tagged Settings, looked up once
 * in Start, and the menu still works when either is missing.
 */
#include "ui/TouchMenu.h"

#include "ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/TextLabel.h"
#include "platform/storage/SaveStore.h"
#include "player/Player.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "progression/Settings.h"
#include "ui/MenuParts.h"
#include "ui/SelectorTexts.h"

namespace ward {

namespace {
// The player component on the nearest of `object`'s parents that has one.
Player* PlayerAbove(hw::GameObject& object) {
    for (hw::Transform* t = object.transform().parent(); t; t = t->parent())
        if (Player* player = t->gameObject().GetComponent<Player>()) return player;
    return nullptr;
}
}  // namespace

void TouchMenu::Start() {
    if (hw::GameObject* settings = hw::GameObject::FindWithTag("Settings")) {
        _Settings = settings->GetComponent<Settings>();
        _AdService = settings->GetComponent<AdService>();
        if (hw::Transform* canvas = settings->transform().Find("Canvas"))
            _GDPRConsent = &canvas->gameObject();
    }
}

void TouchMenu::ShowPanel(const hw::Ref<hw::GameObject>& panel) {
    hw::Time::SetTimeScale(kFrozenTimeScale);
    MenuParts::SetActive(_Canvas, true);
    MenuParts::SetActive(panel, true);
    _ActiveMenu = panel;
    // The touch controls come back only through ContinueGame; the other exits replace the scene.
    MenuParts::SetActive(_TouchControls, false);
    Click();
}

void TouchMenu::Click() {
    if (_AudioSource && _ClickSound) _AudioSource->PlayOneShot(_ClickSound);
}

void TouchMenu::LoadPauseMenu() {
    ShowPanel(_PauseMenu);
}

void TouchMenu::LoadDeathMenu() {
    ShowPanel(_DeathMenu);
    if (_AdService) _AdService->showInterstitial();
}

void TouchMenu::LoadGameEndMenu() {
    ShowPanel(_GameEndMenu);
}

void TouchMenu::LoadSettingsMenu(hw::Ref<hw::GameObject> obj) {
    _ActualSettingsMenu = obj;
    MenuParts::SetActive(obj, true);
    MenuParts::SetActive(_ActiveMenu, false);
    // Cleared first so that a null page cannot leave the labels of the page opened before, which
    // RefreshSettingsTexts would then write to.
    _ActualGraphicsText = nullptr;
    _ActualDifficultyText = nullptr;
    if (obj) {
        _ActualGraphicsText =
            MenuParts::ComponentAt<hw::TextLabel>(obj.get(), "Buttons/GraphicsPanel/GraphicsText");
        _ActualDifficultyText = MenuParts::ComponentAt<hw::TextLabel>(
            obj.get(), "Buttons/DifficultyPanel/DifficultyText");
    }
    RefreshSettingsTexts();
    Click();
}

void TouchMenu::RefreshSettingsTexts() {
    if (!_Settings) return;
    MenuParts::SetText(_ActualGraphicsText, GraphicsText(_Settings->Graphics()));
    MenuParts::SetText(_ActualDifficultyText, DifficultyText(_Settings->Difficulty()));
}

void TouchMenu::ExitSettingsMenu() {
    MenuParts::SetActive(_ActualSettingsMenu, false);
    // Saved at once, while applying the graphics is left to the routine, after the loading panel
    // has been up for some frames.
    if (_Settings) _Settings->SaveSettings();
    Click();
    StartRoutine(CloseSettingsMenu());
}

hw::Routine TouchMenu::CloseSettingsMenu() {
    MenuParts::SetActive(_LoadingMenu, true);
    // Lets the loading panel be drawn before the graphics change stalls a frame.
    for (int i = 0; i < 5; ++i) co_await hw::EndOfFrame();
    if (_Settings) _Settings->UpdateGraphics();
    // The wait runs in scaled time, so its length fits only while the game is frozen: at time
    // scale 1 the same value would pass in 7 microseconds.
    co_await hw::Wait(kSettingsCloseWait);
    MenuParts::SetActive(_LoadingMenu, false);
    MenuParts::SetActive(_ActiveMenu, true);
}

// The member pointer names the Settings field to change, so one method serves all four arrows.
// StepUp gives 3 for both 2 and 3, so at the end of the range the level stays and the click still
// sounds.
void TouchMenu::Select(int Settings::*level, int (*step)(int)) {
    if (Settings* s = _Settings.get()) s->Step(level, step);
    RefreshSettingsTexts();
    Click();
}

void TouchMenu::SettingsMenu_GraphicsLeft() {
    Select(&Settings::graphics, StepDown);
}
void TouchMenu::SettingsMenu_GraphicsRight() {
    Select(&Settings::graphics, StepUp);
}
void TouchMenu::SettingsMenu_DifficultyLeft() {
    Select(&Settings::difficulty, StepDown);
}
void TouchMenu::SettingsMenu_DifficultyRight() {
    Select(&Settings::difficulty, StepUp);
}

void TouchMenu::ShowGDPRDialogue() {
    MenuParts::SetActive(_GDPRConsent, true);
}

void TouchMenu::ContinueGame() {
    MenuParts::SetActive(_PauseMenu, false);
    MenuParts::SetActive(_Canvas, false);
    MenuParts::SetActive(_TouchControls, true);
    Click();
    hw::Time::SetTimeScale(1.0f);
}

void TouchMenu::Leave(const char* scene) {
    // The time scale is set globally, not per scene, so the freeze is lifted before the next scene
    // comes in.
    hw::Time::SetTimeScale(1.0f);
    MenuParts::SetActive(_LoadingMenu, true);
    world().LoadScene(scene);
}

void TouchMenu::ExitGame() {
    hw::Time::SetTimeScale(1.0f);
    Click();
    if (Player* player = PlayerAbove(gameObject())) player->CloseEyes();
    MenuParts::SetActive(_ActiveMenu, false);
    Leave("MainMenu");
}

void TouchMenu::RestartGame() {
    MenuParts::SetActive(_PauseMenu, false);
    // The flag marks a continued savegame, as SavegameSlots::Choose sets it; false makes this a
    // new run even when the slot holds a save.
    if (_Settings) _Settings->loadNextStage = false;
    Click();
    Leave("Level_1");
}

void TouchMenu::RetryGame() {
    MenuParts::SetActive(_DeathMenu, false);
    Click();
    const int slot = _Settings ? _Settings->_SavegameSlot : 1;
    // The header decides both flag and scene: a readable one naming Level_3 sets the flag and
    // loads Level_3, an unreadable one clears it and loads Level_1. Without settings, slot 1 is
    // read.
    std::optional<hw::SaveTypeGame> header =
        hw::SaveStore::Current().Load<hw::SaveTypeGame>(SaveKeys::Header(slot));
    if (_Settings) _Settings->loadNextStage = header.has_value();
    // The string belongs to header, which outlives this call, so the pointer stays valid
    // throughout it.
    Leave(header ? header->_Scene.c_str() : "Level_1");
}

// The private references are not registered; Start and the menu methods fill them.
HW_REGISTER_COMPONENT(TouchMenu) {
    t.Field("_Canvas", &TouchMenu::_Canvas);
    t.Field("_PauseMenu", &TouchMenu::_PauseMenu);
    t.Field("_DeathMenu", &TouchMenu::_DeathMenu);
    t.Field("_GameEndMenu", &TouchMenu::_GameEndMenu);
    t.Field("_TouchControls", &TouchMenu::_TouchControls);
    t.Field("_LoadingMenu", &TouchMenu::_LoadingMenu);
    t.Field("_AudioSource", &TouchMenu::_AudioSource);
    t.Field("_ClickSound", &TouchMenu::_ClickSound);
    t.Operation("LoadPauseMenu", &TouchMenu::LoadPauseMenu);
    t.Operation("LoadDeathMenu", &TouchMenu::LoadDeathMenu);
    t.Operation("LoadGameEndMenu", &TouchMenu::LoadGameEndMenu);
    t.Operation("LoadSettingsMenu", &TouchMenu::LoadSettingsMenu);
    t.Operation("ExitSettingsMenu", &TouchMenu::ExitSettingsMenu);
    t.Operation("SettingsMenu_GraphicsLeft", &TouchMenu::SettingsMenu_GraphicsLeft);
    t.Operation("SettingsMenu_GraphicsRight", &TouchMenu::SettingsMenu_GraphicsRight);
    t.Operation("SettingsMenu_DifficultyLeft", &TouchMenu::SettingsMenu_DifficultyLeft);
    t.Operation("SettingsMenu_DifficultyRight", &TouchMenu::SettingsMenu_DifficultyRight);
    t.Operation("ShowGDPRDialogue", &TouchMenu::ShowGDPRDialogue);
    t.Operation("ContinueGame", &TouchMenu::ContinueGame);
    t.Operation("ExitGame", &TouchMenu::ExitGame);
    t.Operation("RestartGame", &TouchMenu::RestartGame);
    t.Operation("RetryGame", &TouchMenu::RetryGame);
}

}  // namespace ward
