#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "support/LevelFixture.h"

namespace ward::test {
namespace {

void Describe(hw::TypeBuilder<Player>& t) {
    t.Field("HP", &Player::HP);
    t.Operation("InitControlsDeveloper", &Player::InitControlsDeveloper);
    t.Operation("InitControlsTouchscreen", &Player::InitControlsTouchscreen);
    t.Operation("InitControlsVR", &Player::InitControlsVR);
    t.Operation("InitControlsVRTouch", &Player::InitControlsVRTouch);
    t.Operation("InitControlsVRGamepad", &Player::InitControlsVRGamepad);
    t.Operation("InitControlsOculusVR", &Player::InitControlsOculusVR);
    t.Operation("CloseEyes", &Player::CloseEyes);
    t.Operation("OpenEyes", &Player::OpenEyes);
    t.Operation("EnablePostProcessing", &Player::EnablePostProcessing);
    t.Operation("DisablePostProcessing", &Player::DisablePostProcessing);
}

// These tests watch what progression asks of the player, so the recording stand-in takes
// the name "Player" over from the game's own component for this program. It registers once
// the program runs, after every static registration, so that the name is surely its own.
class StandInPlayer : public ::testing::Environment {
public:
    void SetUp() override { hw::TypeRegistry::Register<Player>("Player", &Describe); }
};

[[maybe_unused]] ::testing::Environment* const standIn =
    ::testing::AddGlobalTestEnvironment(new StandInPlayer);

}  // namespace
}  // namespace ward::test
