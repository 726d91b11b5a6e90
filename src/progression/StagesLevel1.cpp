// The stages of "Level_1": waking up, the zombie in front of the player, the landscape
// canvas with the bang, and the way out to "Level_2".
#include "interaction/MoveTo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "player/Player.h"
#include "progression/Settings.h"
#include "progression/Stages.h"

namespace ward {

hw::Routine Stages::Stage1() {
    SaveLevel("Level_1");
    if (ShowInterstitial()) co_await hw::Wait(0.5);
    StartRoutine(StartAudio("Music1", 3));
    co_await hw::Wait(1.0);
    co_await hw::NextFrame();
}

namespace {
// Puts the figure `distance` in front of the player's body, at its own height, facing the body.
void PlaceInFront(hw::GameObject& figure, const hw::GameObject& player, float distance) {
    hw::Transform* body = player.transform().Find("Body");
    if (!body) {
        hw::Log::Info("Stage object not found: Body");
        return;
    }
    hw::Transform& zb = figure.transform();
    const hw::Vector3 spot = player.transform().position() + body->forward() * distance;
    zb.SetPosition({spot.x, zb.position().y, spot.z});
    const hw::Vector3 look{body->position().x, zb.position().y, body->position().z};
    if (look != zb.position()) zb.LookAt(look);
}
}  // namespace

hw::Routine Stages::Stage2() {
    if (_Player) _Player->DisableControls(false);
    hw::GameObject* zb = LevelObject("Zombie_Animated_Punching_1");
    // A viewer shows the figure closer than the flat screen does; 1.1 also without settings.
    const float distance = _Settings && _Settings->useVR ? 1.3f : 1.1f;
    if (zb && _GoPlayer) PlaceInFront(*zb, *_GoPlayer, distance);
    co_await hw::Wait(1.1);
    if (_Player) {
        _Player->CloseEyesFast();
        _Player->DisableControls(true);
    }
    co_await hw::Wait(2.0);
    StartRoutine(SetPosition({-16.16f, -10.344f, -66.2f}));
    co_await hw::Wait(1.0);
    if (_Player) _Player->EnableControls();
}

hw::Routine Stages::Stage3() {
    if (hw::GameObject* canvas = SceneObject("LandscapeCanvas")) {
        for (MoveTo* mover : canvas->GetComponentsInChildren<MoveTo>())
            mover->MoveToTargetPosition();
    }
    StartRoutine(StopAudio("Music1", 4));
    co_await hw::Wait(1.0);
    StartRoutine(StartAudio("Music2", 7));
    co_await hw::Wait(9.0);
    // The cut: music off, the move and the bang in one frame.
    StartRoutine(StopAudio("Music2", 0));
    StartRoutine(SetPosition({-16.1f, -24.76f, -107.3f}));
    StartRoutine(StartAudio("FX_Boom", 0));
    StartRoutine(StartAudio("Music3", 2));
    co_await hw::NextFrame();
}

hw::Routine Stages::Stage4() {
    if (_Player) {
        _Player->DisableControls(false);
        _Player->CloseEyesFast();
    }
    co_await hw::Wait(2.0);
    StartRoutine(LoadLevel("Level_2"));
}

}  // namespace ward
