#pragma once
#include <cstdint>

#include "platform/core/WorldModule.h"

namespace hw {

class Camera;

// Camera::main's answer, kept until the hierarchy changes: many components ask for it
// every frame, and finding it walks every object.
class MainCameraCache : public WorldModule {
public:
    using WorldModule::WorldModule;
    Camera* camera();

private:
    uint64_t version_ = 0;
    Camera* camera_ = nullptr;
};

}  // namespace hw
