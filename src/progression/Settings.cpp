#include "progression/Settings.h"

#include <algorithm>

#include "platform/analytics/Analytics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/SavePassword.h"
#include "platform/storage/SaveStore.h"
#include "platform/xr/XRManager.h"
#include "player/Player.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeSettings.h"

namespace ward {

void Settings::OnRuntimeMethodBeforeSceneLoad(hw::World& world) {
    hw::Analytics& analytics = world.Module<hw::Analytics>();
    analytics.SetCollectionEnabled(false);
    analytics.SetDeviceStatsEnabled(false);
    analytics.SetInitializeOnStartup(false);
    analytics.SetLimitUserTracking(true);
    analytics.SetPerformanceReporting(false);
}

bool Settings::ApplyLaunchMode(std::string_view mode) {
    struct Flags {
        std::string_view mode;
        bool oculus, vr, controller, vrTouch;
    };
    static constexpr Flags kModes[] = {{"touch", false, false, false, false},
                                       {"vr", false, true, false, false},
                                       {"vr-touch", false, true, false, true},
                                       {"vr-gamepad", false, true, true, false},
                                       // The headset build forces VR on at creation.
                                       {"headset", true, true, false, false}};
    for (const Flags& f : kModes) {
        if (f.mode != mode) continue;
        OculusVR = f.oculus;
        useVR = f.vr;
        useController = f.controller;
        useVRTouch = f.vrTouch;
        return true;
    }
    return false;
}

Settings* Settings::Find() {
    hw::GameObject* go = hw::GameObject::FindWithTag("Settings");
    return go ? go->GetComponent<Settings>() : nullptr;
}

void Settings::Awake() {
    world().DontDestroyOnLoad(gameObject());
    // The instance of another World (a finished test run, say) does not count.
    if (!_SettingsInstance || &_SettingsInstance->world() != &world())
        _SettingsInstance = this;
    else
        world().Destroy(gameObject());
    if (OculusVR) useVR = true;
    _InitialResolution = world().app().screen;
    hw::Screen::SetNeverSleep(true);
    hw::SaveStore& store = world().Module<hw::SaveStore>();
    store.SetPassword(hw::ResolveSavePassword(world().project().raw()));
    if (store.KeyPending()) {
        // The launch is deriving the key: the first frame is drawn without the record.
        savedRecordPending_ = true;
        takeSavedAfterFrame_ = world().frameCount() + 1;
    } else {
        LoadSettings();
    }
    hw::Log::Info("Path : " + hw::Application::persistentDataPath());
}

void Settings::Update() {
    if (savedRecordPending_ && world().frameCount() > takeSavedAfterFrame_) TakeSavedRecord();
    if (hw::Input::GetKeyDown(hw::KeyCode::Escape) && !OculusVR) hw::Application::Quit();
}

void Settings::LoadSettings() {
    hw::SaveStorage& storage = hw::SaveStore::Current();
    if (!storage.Exists(SaveKeys::kSettings)) return;
    if (auto record = storage.Load<hw::SaveTypeSettings>(SaveKeys::kSettings)) {
        if (!graphicsFromLaunch_) graphics = record->_Graphics;
        difficulty = record->_Difficulty;
    }
}

void Settings::TakeSavedRecord() {
    if (!savedRecordPending_) return;
    savedRecordPending_ = false;
    const int applied = graphics;
    LoadSettings();
    // The level's start applied the level known then; the saved one replaces it.
    if (graphicsApplied_ && graphics != applied) ApplyGraphicsLevel();
}

// Reading is when the saved record has to be in; taking it only fills in what the player
// chose, so the getters stay const to their callers.
int Settings::Saved(const int& preference) const {
    const_cast<Settings*>(this)->TakeSavedRecord();
    return preference;
}

int Settings::Difficulty() const {
    return Saved(difficulty);
}

int Settings::Graphics() const {
    return Saved(graphics);
}

void Settings::SetDifficulty(int level) {
    TakeSavedRecord();
    difficulty = level;
}

void Settings::SetGraphics(int level) {
    TakeSavedRecord();
    graphics = level;
}

void Settings::Step(int Settings::*preference, int (*step)(int)) {
    TakeSavedRecord();
    this->*preference = step(this->*preference);
}

void Settings::SetLaunchGraphics(int level) {
    graphics = level;
    graphicsFromLaunch_ = true;
}

void Settings::SaveSettings() {
    // Never the defaults over a record not read yet.
    TakeSavedRecord();
    hw::SaveTypeSettings record;
    record._Graphics = graphics;
    record._Difficulty = difficulty;
    hw::SaveStore::Current().Save(SaveKeys::kSettings, record);
}

void Settings::OnApplicationPause(bool paused) {
    if (paused) SaveSettings();
}

void Settings::OnApplicationQuit() {
    SaveSettings();
}

void Settings::UpdateGraphics() {
    ApplyGraphicsLevel();
    // Something else (the XR view) changed the resolution: restore the one found at start,
    // once.
    if (hw::Screen::width() != _InitialResolution.width && !InitialResolutionActive) {
        InitialResolutionActive = true;
        hw::Screen::SetResolution(_InitialResolution.width, _InitialResolution.height, true);
    }
}

// The quality level and the player's post-processing, from the level known now.
void Settings::ApplyGraphicsLevel() {
    graphicsApplied_ = true;
    // graphics comes from level data and scripts: any int, so no arithmetic on it that can wrap.
    const int level = std::clamp(graphics, 1, 3) - 1;
    if (graphics != hw::QualitySettings::GetQualityLevel() + 1)
        hw::QualitySettings::SetQualityLevel(level, true);

    hw::GameObject* rig = hw::GameObject::FindWithTag("Playr");
    if (Player* player = rig ? rig->GetComponent<Player>() : nullptr) {
        if (graphics == 3 && !useVR)
            player->EnablePostProcessing();
        else
            player->DisablePostProcessing();
    }
}

void Settings::StartXR() {
    StartRoutine(StartXRRoutine());
}

hw::Routine Settings::StartXRRoutine() {
    hw::Log::Info("Initializing XR...");
    // Bound to a local: GCC 12 destroys the temporaries of a co_await operand twice when
    // the routine is stopped while suspended in it.
    hw::Routine init = hw::XRManager::Current().InitializeLoader();
    co_await init;
    hw::XRManager& xr = hw::XRManager::Current();
    if (!xr.activeLoader()) {
        hw::Log::Error("Initializing XR Failed. Check Editor or Player log for details.");
    } else {
        hw::Log::Info("Starting XR...");
        xr.StartSubsystems();
    }
    co_await hw::NextFrame();
}

void Settings::StopXR() {
    hw::Log::Info("Stopping XR...");
    hw::XRManager& xr = hw::XRManager::Current();
    xr.StopSubsystems();
    xr.DeinitializeLoader();
    hw::Log::Info("XR stopped completely.");
    if (hw::Camera* camera = hw::Camera::main()) camera->ResetAspect();
}

HW_REGISTER_COMPONENT(Settings) {
    t.Field("OculusVR", &Settings::OculusVR);
    t.Field("useVR", &Settings::useVR);
    t.Field("useController", &Settings::useController);
    t.Field("useVRTouch", &Settings::useVRTouch);
    ControllerMapping::Describe(t);
    t.Field("loadNextStage", &Settings::loadNextStage);
    t.Property("difficulty", &Settings::Difficulty, &Settings::SetDifficulty);
    t.Property("graphics", &Settings::Graphics, &Settings::SetGraphics);
    t.Field("_SavegameSlot", &Settings::_SavegameSlot);
    t.Field("_Ammunition", &Settings::_Ammunition);
    t.Operation("SaveSettings", &Settings::SaveSettings);
    t.Operation("UpdateGraphics", &Settings::UpdateGraphics);
    t.Operation("StartXR", &Settings::StartXR);
    t.Operation("StopXR", &Settings::StopXR);
}

}  // namespace ward
