#pragma once
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class TextLabel;
}

namespace ward {

class AdService;
class Settings;

// The touchscreen mode's in-game menu in the player's hierarchy: pause, death and game-end
// panels over the frozen game, a settings panel per menu panel, and the ways out of them.
class TouchMenu : public hw::Behaviour {
public:
    // The game is frozen, not stopped: scaled waits still pass, very slowly.
    static constexpr float kFrozenTimeScale = 0.00001f;
    // At the frozen time scale this is 0.7 s of real time behind the loading panel.
    static constexpr double kSettingsCloseWait = 0.000007;

    hw::Ref<hw::GameObject> _Canvas;
    hw::Ref<hw::GameObject> _PauseMenu;
    hw::Ref<hw::GameObject> _DeathMenu;
    hw::Ref<hw::GameObject> _GameEndMenu;
    hw::Ref<hw::GameObject> _TouchControls;
    hw::Ref<hw::GameObject> _LoadingMenu;
    hw::Ref<hw::AudioSource> _AudioSource;
    std::shared_ptr<hw::AudioClip> _ClickSound;

    void Start() override;

    void LoadPauseMenu();
    void LoadDeathMenu();
    void LoadGameEndMenu();
    void LoadSettingsMenu(hw::Ref<hw::GameObject> obj);
    void ExitSettingsMenu();
    void SettingsMenu_GraphicsLeft();
    void SettingsMenu_GraphicsRight();
    void SettingsMenu_DifficultyLeft();
    void SettingsMenu_DifficultyRight();
    void ShowGDPRDialogue();
    void ContinueGame();
    void ExitGame();
    void RestartGame();
    void RetryGame();

    hw::GameObject* activeMenu() const { return _ActiveMenu.get(); }
    hw::GameObject* consentDialog() const { return _GDPRConsent.get(); }

private:
    void ShowPanel(const hw::Ref<hw::GameObject>& panel);
    void Click();
    void RefreshSettingsTexts();
    // One selector step of a settings level, shown and clicked.
    void Select(int Settings::*level, int (*step)(int));
    // Unfreezes, shows the loading panel and replaces this scene with `scene` at once.
    void Leave(const char* scene);
    hw::Routine CloseSettingsMenu();

    hw::Ref<hw::GameObject> _GDPRConsent;
    hw::Ref<Settings> _Settings;
    hw::Ref<AdService> _AdService;
    hw::Ref<hw::GameObject> _ActiveMenu;
    hw::Ref<hw::TextLabel> _ActualDifficultyText;
    hw::Ref<hw::TextLabel> _ActualGraphicsText;
    hw::Ref<hw::GameObject> _ActualSettingsMenu;
};

}  // namespace ward
