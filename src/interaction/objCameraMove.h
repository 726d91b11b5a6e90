#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace ward {

// Where the fixed camera puts the head; read by the interaction controller.
class objCameraMove : public hw::Behaviour {
public:
    hw::Ref<hw::Transform> _CamTransform;
};

}  // namespace ward
