#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace hw {
class Behaviour;
}

namespace ward {

class Player;

// How the headset build leaves a scene: the player's eyes close, the master volume fades
// out over 1 s, and 0.1 s later `scene` loads in the background, replacing this one. Run
// it on `owner`, which also runs the fade; it ends when the load is done.
hw::Routine HeadsetSceneLoad(hw::Behaviour& owner, hw::Ref<Player> player, std::string scene);

}  // namespace ward
