#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
struct AsyncLoad;
class TextLabel;
class UIRect;
}  // namespace hw

namespace ward {

class AdService;
class Settings;

// The title screen of the phone build: a chain of panels under the child "Canvas" (start,
// savegame slots, input mode, VR input kind, gamepad set-up, settings) whose buttons write
// the player's choices into the settings object, then load the chosen level in the
// background behind the loading panel while the sound fades out.
class MainMenu : public hw::Behaviour {
public:
    static constexpr float kVolumeFadeSeconds = 1.0f;
    static constexpr double kLoadDelay = 0.1;
    // Time for the advert before a VR level takes over the view.
    static constexpr double kAdvertWait = 1.5;

    std::shared_ptr<hw::AudioClip> _ClickSound;
    bool SaveGame1 = false;
    bool SaveGame2 = false;
    bool SaveGame3 = false;
    int DeleteBlock = 0;

    void Start() override;

    void MainMenu_StartGame();
    void MainMenu_Settings();
    void MainMenu_KelvaranGames();
    void MainMenu_Twitter();
    void MainMenu_Facebook();
    void ShowGDPRDialogue();
    void SettingsMenu_Back();
    void SettingsMenu_GraphicsLeft();
    void SettingsMenu_GraphicsRight();
    void SettingsMenu_DifficultyLeft();
    void SettingsMenu_DifficultyRight();
    void SavegameMenu_Back();
    void SavegameMenu_Block_1();
    void SavegameMenu_Block_2();
    void SavegameMenu_Block_3();
    void SavegameMenu_DeleteBlock_1();
    void SavegameMenu_DeleteBlock_2();
    void SavegameMenu_DeleteBlock_3();
    void SavegameMenu_DeleteYes();
    void SavegameMenu_DeleteNo();
    void SelectMenu_StandardMode();
    void SelectMenu_VRMode();
    void SelectMenu_VRModeManual();
    void SelectMenu_ErrorBack();
    void SelectMenu_Back();
    void VRMenu_NoInput();
    void VRMenu_ButtonInput();
    void VRMenu_GamepadInput();
    void VRMenu_Back();
    void GamepadMenu_Done();
    void GamepadMenu_Back();

    // The level load under way behind the loading panel, if any.
    const hw::AsyncLoad* levelLoad() const { return _Load.get(); }

private:
    void FindParts();
    void Click();
    // Hides `from` and shows `to` (either may be missing), with one click.
    void Switch(const hw::Ref<hw::GameObject>& from, const hw::Ref<hw::GameObject>& to);
    void TestSlots();
    void RefreshSlots();
    bool& SlotFlag(int slot);
    void ChooseSlot(int slot);
    void AskDelete(int slot);
    void RefreshSelectorTexts();
    void Select(int Settings::*level, int (*step)(int));
    void SetMode(bool vr, bool controller, bool vrTouch);
    void OpenAddress(const char* name);
    void LoadGame();
    void StartVolumeFade(bool on);
    hw::Routine LoadAsync(std::string scene);
    void ShowProgress(float progress);

    hw::Ref<hw::GameObject> _MainMenu;
    hw::Ref<hw::GameObject> _SavegameMenu;
    hw::Ref<hw::GameObject> _SelectMenu;
    hw::Ref<hw::GameObject> _VRMenu;
    hw::Ref<hw::GameObject> _SettingsMenu;
    hw::Ref<hw::GameObject> _GamepadMenu;
    hw::Ref<hw::GameObject> _LoadingScreen;
    hw::Ref<hw::AudioSource> _SfxSource;
    hw::Ref<hw::GameObject> _GDPRConsent;
    hw::Ref<hw::TextLabel> _GraphicsText;
    hw::Ref<hw::TextLabel> _DifficultyText;
    hw::Ref<Settings> _Settings;
    hw::Ref<AdService> _AdService;
    // The loading panel's bar: its fill's right edge follows the load.
    hw::Ref<hw::UIRect> _ProgressFill;
    hw::RoutineHandle _VolumeFade;
    hw::RoutineHandle _Loading;
    std::shared_ptr<hw::AsyncLoad> _Load;
};

}  // namespace ward
