#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioClip;
class AudioSource;
class GameObject;
class ScreenFader;
class TextMesh3D;
class Transform;
}  // namespace hw

namespace ward {

class Interactions;
class Player;
class Settings;

// The pause menu of the VR modes: world-space 3D text buttons that float with the player,
// used by gaze through the interaction controller's pause mode. The phone VR modes open it
// with a gaze pause button, the headset build with the controller's Back button. While it
// is open the game is frozen; the ways out are continue, the settings page and exit.
class VRPauseMenu : public hw::Behaviour {
public:
    // Ten times deeper than the touch menu's freeze; scaled waits still pass, very slowly.
    static constexpr float kFrozenTimeScale = 0.000001f;
    // Looking down steeper than this, the menu stops turning with the view, so that the
    // pause button at the player's feet holds still.
    static constexpr float kSteepestTurningPitch = 82.0f;

    hw::Ref<hw::GameObject> _VRPauseMenu;
    hw::Ref<hw::GameObject> _PauseMenu;
    hw::Ref<hw::GameObject> _PauseBtn;
    hw::Ref<hw::GameObject> _SettingsMenu;
    hw::Ref<hw::TextMesh3D> _GraphicsText;
    hw::Ref<hw::TextMesh3D> _DifficultyText;
    hw::Ref<Interactions> _Interactions;
    hw::Ref<hw::Transform> _PlayerTransform;
    bool _Active = false;
    bool _Init = false;
    hw::Ref<Settings> _Settings;
    hw::Ref<Player> _Player;
    hw::Ref<hw::AudioSource> _SfxSource;
    std::shared_ptr<hw::AudioClip> _ClickSound;
    bool _OculusMode = false;
    hw::Ref<hw::ScreenFader> _ScreenFade;

    void Start() override;
    void Update() override;

    void Action();
    void LoadPauseMenu();
    void PauseMenu_Continue();
    void PauseMenu_Settings();
    void SettingsMenu_Back();
    void SettingsMenu_GraphicsLeft();
    void SettingsMenu_GraphicsRight();
    void SettingsMenu_DifficultyLeft();
    void SettingsMenu_DifficultyRight();
    void PauseMenu_ExitGame();

private:
    void FindParts();
    void FaceViewHeading();
    void Click();
    void RefreshSettingsTexts();
    void Select(int Settings::*level, int (*step)(int));
};

}  // namespace ward
