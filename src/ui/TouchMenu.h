#pragma once
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class AdService;
class Settings;

// The touchscreen mode's in-game menu in the player's hierarchy: pause, death and game-end
// panels over the frozen game.
class TouchMenu : public hw::Behaviour {
public:
    // The game is frozen, not stopped: scaled waits still pass, very slowly.
    static constexpr float kFrozenTimeScale = 0.00001f;

    hw::Ref<hw::GameObject> _Canvas;
    hw::Ref<hw::GameObject> _PauseMenu;
    hw::Ref<hw::GameObject> _DeathMenu;
    hw::Ref<hw::GameObject> _GameEndMenu;
    hw::Ref<hw::GameObject> _TouchControls;
    hw::Ref<hw::GameObject> _LoadingMenu;
    hw::Ref<hw::AudioSource> _AudioSource;
    std::shared_ptr<hw::AudioClip> _ClickSound;

    void Start() override;

    void LoadDeathMenu();

    hw::GameObject* activeMenu() const { return _ActiveMenu.get(); }

private:
    void ShowPanel(const hw::Ref<hw::GameObject>& panel);
    void Click();

    hw::Ref<Settings> _Settings;
    hw::Ref<AdService> _AdService;
    hw::Ref<hw::GameObject> _ActiveMenu;
};

}  // namespace ward
