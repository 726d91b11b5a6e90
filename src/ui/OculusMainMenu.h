#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioClip;
class AudioSource;
class GameObject;
class TextMesh3D;
}  // namespace hw

namespace ward {

class Player;
class Settings;

// The headset build's title menu, in the scene "Oculus_MainMenu": world-space panels of 3D
// text buttons (start, three savegame slots with deletion, graphics and difficulty) used
// with the controller's ray and trigger. A slot starts its game at once, behind the
// player's closing eyes. At start it raises the display to its highest refresh rate.
class OculusMainMenu : public hw::Behaviour {
public:
    static constexpr float kVolumeFadeSeconds = 1.0f;

    hw::Ref<hw::GameObject> _MainMenu;
    hw::Ref<hw::GameObject> _SavegameMenu;
    hw::Ref<hw::GameObject> _DeleteSavegameMenu;
    hw::Ref<hw::GameObject> _SettingsMenu;
    hw::Ref<hw::TextMesh3D> _GraphicsText;
    hw::Ref<hw::TextMesh3D> _DifficultyText;
    hw::Ref<Settings> _Settings;
    hw::Ref<hw::AudioSource> _SfxSource;
    std::shared_ptr<hw::AudioClip> _ClickSound;
    bool SaveGame1 = false;
    bool SaveGame2 = false;
    bool SaveGame3 = false;
    int DeleteBlock = 0;
    hw::Ref<Player> _Player;

    void Start() override;

    void MainMenu_StartGame();
    void MainMenu_Settings();
    void MainMenu_ExitGame();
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

private:
    void FindParts();
    void Click();
    void TestSlots();
    void RefreshSlots();
    void RefreshSelectorTexts();
    void Select(int Settings::*level, int (*step)(int));
    // Saves the settings and applies the graphics level as the engine's quality level.
    void KeepSettings();
    void ChooseSlot(int slot);
    void AskDelete(int slot);
    hw::Routine RaiseDisplayFrequency();
    hw::Routine LoadAsync(std::string scene);

    hw::RoutineHandle _Loading;
};

}  // namespace ward
