#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class Player;
class Settings;
class Stages;

// The level manager on the object named and tagged "Management": sets up the player's
// controls for the chosen input mode, restores the slot's savegame when asked, holds the
// current stage number and saves the game.
class Management : public hw::Behaviour {
public:
    int Stage = -1;
    bool loadableStage = false;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void Save();
    void Load();
    void GoToNextStage();
    void GoToStage(int nextStage);

    bool devMode() const { return _DevMode; }

private:
    void InitializeGame();
    void InitializeControls(const Settings& s);
    void StartStage(int stage);
    void ReportMissingPartner(const std::string& what);

    hw::Ref<Player> _Player;
    hw::Ref<Settings> _Settings;
    hw::Ref<Stages> _Stages;
    bool _DevMode = false;
};

}  // namespace ward
