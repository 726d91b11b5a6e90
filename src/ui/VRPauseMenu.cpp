/*
 * Opens, closes and places a pause menu around the player. Start collects the parts, detaches the
 * menu from its parent and sets _Init, after which Update copies the player's position each frame.
 * Action toggles between LoadPauseMenu and PauseMenu_Continue, which change _Active, the time
 * scale and the interaction controller's pause mode together; new code that changes one of these
 * must keep all three in step. The pause and settings pages sit inside one outer object, so hiding
 * that hides both.
 */
#include "ui/VRPauseMenu.h"

#include "interaction/Interactions.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/headset/ScreenFader.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh3D.h"
#include "player/Player.h"
#include "progression/Settings.h"
#include "ui/HeadsetSceneLoad.h"
#include "ui/MenuParts.h"
#include "ui/SelectorTexts.h"

namespace ward {

namespace {
// Serves both to recognise the menu scene at start and as the target of exit, so the two uses
// cannot drift apart.
constexpr const char* kHeadsetMenuScene = "Oculus_MainMenu";
}  // namespace

using Parts = MenuParts;

void VRPauseMenu::Start() {
    if (world().activeScene().name() == kHeadsetMenuScene) {
        // The headset menu scene has no pause menu; nothing of it may run meanwhile.
        SetEnabled(false);
        world().Destroy(gameObject());
        return;
    }
    // Must come before the menu is detached: FindParts reaches Interactions through the
    // grandparent, and afterwards there is no parent to climb.
    FindParts();
    transform().SetParent(nullptr, true);
    if (_PlayerTransform)
        _ScreenFade = _PlayerTransform->gameObject().GetComponentInChildren<hw::ScreenFader>(true);
    if (_Settings && _Settings->OculusVR) {
        Parts::SetActive(_PauseBtn, false);
        _OculusMode = true;
    }
    _Init = true;
}

void VRPauseMenu::FindParts() {
    _Settings = Settings::Find();
    hw::Transform* parent = transform().parent();
    hw::Transform* grandparent = parent ? parent->parent() : nullptr;
    if (grandparent)
        _Interactions = grandparent->gameObject().GetComponentInChildren<Interactions>(true);
    _VRPauseMenu = Parts::ChildAt(&gameObject(), "VRPauseMenu");
    _PauseMenu = Parts::ChildAt(_VRPauseMenu.get(), "PauseMenu");
    _PauseBtn = Parts::ChildAt(&gameObject(), "PauseButton");
    _SettingsMenu = Parts::ChildAt(_VRPauseMenu.get(), "SettingsMenu");
    _GraphicsText =
        Parts::ComponentAt<hw::TextMesh3D>(_SettingsMenu.get(), "GraphicsPanel/GraphicsText");
    _DifficultyText =
        Parts::ComponentAt<hw::TextMesh3D>(_SettingsMenu.get(), "DifficultyPanel/DifficultyText");
    _SfxSource = GetComponent<hw::AudioSource>();
    if (hw::GameObject* rig = hw::GameObject::FindWithTag("Playr")) {
        _PlayerTransform = &rig->transform();
        _Player = rig->GetComponent<Player>();
    }
}

void VRPauseMenu::Update() {
    if (_OculusMode && hw::HeadsetInput::Current().GetDown(hw::HeadsetButton::Back)) Action();
    if (!_Init) return;
    // The position is followed whether the menu is open or closed; only turning is held back
    // below.
    if (_PlayerTransform) transform().SetPosition(_PlayerTransform->position());
    // Open, the menu stays where it was opened; the headset build never turns it.
    if (_Active || _OculusMode) return;
    const hw::Camera* camera = hw::Camera::main();
    if (!camera) return;
    const float pitch = camera->transform().eulerAngles().x;
    // At pitch 45 the menu turns with the view and at 85 it holds. An upward look fails the test
    // too, whether it reads as -10 or as 350.
    if (pitch >= 0.0f && pitch <= kSteepestTurningPitch) FaceViewHeading();
}

void VRPauseMenu::FaceViewHeading() {
    const hw::Camera* camera = hw::Camera::main();
    if (!camera) return;
    // Only the heading is taken, so the panels stay upright however the head is tilted.
    transform().SetEulerAngles({0.0f, camera->transform().eulerAngles().y, 0.0f});
}

void VRPauseMenu::Click() {
    if (_SfxSource && _ClickSound) _SfxSource->PlayOneShot(_ClickSound);
}

void VRPauseMenu::Action() {
    hw::Log::Info("VRPauseMenu:Action");
    // Both tests block closing as well as opening, and a missing part blocks nothing. Calling
    // LoadPauseMenu or PauseMenu_Continue directly goes past them.
    if (_Interactions && _Interactions->_Watching) return;
    if (_ScreenFade && !_ScreenFade->isOpen()) return;
    if (_Active)
        PauseMenu_Continue();
    else
        LoadPauseMenu();
}

void VRPauseMenu::LoadPauseMenu() {
    _Active = true;
    // Turns without Update's pitch limit, so a menu opened at pitch 85 still faces the view; in
    // headset mode this is the only place it turns.
    FaceViewHeading();
    hw::Time::SetTimeScale(kFrozenTimeScale);
    if (_Interactions) _Interactions->ModForPauseEnter();
    Parts::SetActive(_VRPauseMenu, true);
    // Needed when the menu was last closed from the settings page: PauseMenu_Continue hides only
    // the outer object, and that page would otherwise be showing on the next opening.
    Parts::SetActive(_PauseMenu, true);
    Parts::SetActive(_SettingsMenu, false);
    Click();
}

void VRPauseMenu::PauseMenu_Continue() {
    _Active = false;
    Parts::SetActive(_VRPauseMenu, false);
    if (_Interactions) _Interactions->ModForPauseExit();
    hw::Time::SetTimeScale(1.0f);
    Click();
}

void VRPauseMenu::PauseMenu_Settings() {
    Parts::SetActive(_PauseMenu, false);
    Parts::SetActive(_SettingsMenu, true);
    RefreshSettingsTexts();
    Click();
}

void VRPauseMenu::SettingsMenu_Back() {
    if (_Settings) {
        // Saving and applying the graphics happen here, on leaving the page; Select calls neither.
        _Settings->SaveSettings();
        _Settings->UpdateGraphics();
    }
    Parts::SetActive(_SettingsMenu, false);
    Parts::SetActive(_PauseMenu, true);
    Click();
}

void VRPauseMenu::RefreshSettingsTexts() {
    if (!_Settings) return;
    Parts::SetText(_GraphicsText, GraphicsText(_Settings->Graphics()));
    Parts::SetText(_DifficultyText, DifficultyText(_Settings->Difficulty()));
}

void VRPauseMenu::Select(int Settings::*level, int (*step)(int)) {
    if (Settings* s = _Settings.get()) s->Step(level, step);
    RefreshSettingsTexts();
    Click();
}

void VRPauseMenu::SettingsMenu_GraphicsLeft() {
    Select(&Settings::graphics, StepDown);
}
void VRPauseMenu::SettingsMenu_GraphicsRight() {
    Select(&Settings::graphics, StepUp);
}
void VRPauseMenu::SettingsMenu_DifficultyLeft() {
    Select(&Settings::difficulty, StepDown);
}
void VRPauseMenu::SettingsMenu_DifficultyRight() {
    Select(&Settings::difficulty, StepUp);
}

void VRPauseMenu::PauseMenu_ExitGame() {
    Click();
    // The freeze is lifted before the headset load starts, as scaled waits in a routine would
    // otherwise crawl.
    hw::Time::SetTimeScale(1.0f);
    if (_Interactions) _Interactions->ModForPauseExit();
    if (_Settings && _Settings->OculusVR) {
        Parts::SetActive(_PauseMenu, false);
        StartRoutine(HeadsetSceneLoad(*this, _Player, kHeadsetMenuScene));
    } else {
        // Outside headset mode, exit ends the application instead of returning to a menu scene.
        hw::Application::Quit();
    }
}

HW_REGISTER_COMPONENT(VRPauseMenu) {
    // FindParts does not look this one up; the object references it does find are not registered.
    t.Field("_ClickSound", &VRPauseMenu::_ClickSound);
    t.Field("_Active", &VRPauseMenu::_Active);
    t.Field("_Init", &VRPauseMenu::_Init);
    t.Field("_OculusMode", &VRPauseMenu::_OculusMode);
    t.Operation("Action", &VRPauseMenu::Action);
    t.Operation("LoadPauseMenu", &VRPauseMenu::LoadPauseMenu);
    t.Operation("PauseMenu_Continue", &VRPauseMenu::PauseMenu_Continue);
    t.Operation("PauseMenu_Settings", &VRPauseMenu::PauseMenu_Settings);
    t.Operation("SettingsMenu_Back", &VRPauseMenu::SettingsMenu_Back);
    t.Operation("SettingsMenu_GraphicsLeft", &VRPauseMenu::SettingsMenu_GraphicsLeft);
    t.Operation("SettingsMenu_GraphicsRight", &VRPauseMenu::SettingsMenu_GraphicsRight);
    t.Operation("SettingsMenu_DifficultyLeft", &VRPauseMenu::SettingsMenu_DifficultyLeft);
    t.Operation("SettingsMenu_DifficultyRight", &VRPauseMenu::SettingsMenu_DifficultyRight);
    t.Operation("PauseMenu_ExitGame", &VRPauseMenu::PauseMenu_ExitGame);
}

}  // namespace ward
