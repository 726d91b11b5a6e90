#pragma once
#include <string>
#include <string_view>

#include "platform/core/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "player/ControllerMapping.h"

namespace ward {

// The run's global settings on the object named and tagged "Settings": the input mode and
// slot chosen in the menus, the gamepad mapping, the two persisted preferences, the
// ammunition carried into the next level. It survives every scene load; a second copy
// destroys itself.
class Settings : public hw::Behaviour, public ControllerMapping {
public:
    bool OculusVR = false;
    bool useVR = false;
    bool useController = false;
    bool useVRTouch = false;
    bool loadNextStage = false;
    // The persisted preferences as set so far; read and change them through Difficulty(),
    // Graphics() and their setters, which take the saved record in first.
    int difficulty = 2;  // 1 easy, 2 medium, 3 hard
    int graphics = 2;    // 1 low, 2 mid, 3 high
    int _SavegameSlot = 1;
    int _Ammunition = 0;

    // Before the first scene of a run: the engine's analytics and performance reporting off.
    static void OnRuntimeMethodBeforeSceneLoad(hw::World& world);
    // The input-mode flags of a --mode start ("touch", "vr", "vr-touch", "vr-gamepad",
    // "headset"); false for another word.
    bool ApplyLaunchMode(std::string_view mode);
    // The settings of the object tagged "Settings", or null (a level started on its own).
    static Settings* Find();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // When the launch derives the save key in the background, creation does not wait for it:
    // the saved record is taken in when the second frame begins, or earlier by the first of
    // these (or a save) that needs it, waiting for the key then.
    int Difficulty() const;
    void SetDifficulty(int level);
    int Graphics() const;
    void SetGraphics(int level);
    // A menu's arrow: `difficulty` or `graphics` one step on from the player's choice.
    void Step(int Settings::*preference, int (*step)(int));
    // The level given on the command line: it stays, whatever the saved record says.
    void SetLaunchGraphics(int level);

    void SaveSettings();
    void UpdateGraphics();
    void StartXR();
    void StopXR();

    hw::Resolution initialResolution() const { return _InitialResolution; }

private:
    void LoadSettings();
    void TakeSavedRecord();
    int Saved(const int& preference) const;
    void ApplyGraphicsLevel();
    hw::Routine StartXRRoutine();

    static inline hw::Ref<Settings> _SettingsInstance;
    hw::Resolution _InitialResolution;
    bool InitialResolutionActive = false;
    bool savedRecordPending_ = false;
    long takeSavedAfterFrame_ = 0;
    bool graphicsFromLaunch_ = false;
    bool graphicsApplied_ = false;
};

}  // namespace ward
