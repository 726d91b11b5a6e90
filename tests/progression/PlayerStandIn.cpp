#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/core/TypeRegistry.h"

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

// The stand-in answers to "Player" only while the game has no player component of its own;
// once it has, these tests meet the real one and say so by failing.
class StandInPlayer : public ::testing::Environment {
public:
    void SetUp() override {
        if (!hw::TypeRegistry::Instance().Find("Player"))
            hw::TypeRegistry::Register<Player>("Player", &Describe);
    }
};

[[maybe_unused]] ::testing::Environment* const standIn =
    ::testing::AddGlobalTestEnvironment(new StandInPlayer);

}  // namespace
}  // namespace ward::test
