/*
 * Changes scene as one coroutine, with the fade running beside it as a second routine of the
 * owner, so the load is requested after 0.1 s while the 1 s fade is still going.
 */
#include "ui/HeadsetSceneLoad.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "player/Player.h"

namespace ward {

namespace {
constexpr float kVolumeFadeSeconds = 1.0f;
constexpr double kLoadDelay = 0.1;
}  // namespace

hw::Routine HeadsetSceneLoad(hw::Behaviour& owner, hw::Ref<Player> player, std::string scene) {
    if (player) player->CloseEyes();
    owner.StartRoutine(hw::AudioListener::Fade(0.0f, kVolumeFadeSeconds));
    co_await hw::Wait(kLoadDelay);
    std::shared_ptr<hw::AsyncLoad> load = owner.world().LoadSceneAsync(scene);
    // The lambda keeps its own share of the load for as long as it is polled.
    hw::Until loaded([load] { return load->isDone; });
    co_await loaded;
}

}  // namespace ward
