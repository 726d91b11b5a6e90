#include "LevelFixture.h"
#include "platform/core/TypeRegistry.h"

namespace hw {
using Player = ward::test::Player;
HW_REGISTER_COMPONENT(Player) {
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
}  // namespace hw
