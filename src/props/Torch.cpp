/*
 * Passes ApplyFactor a factor each frame that depends on the game time alone.
 */
#include "props/Torch.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"

namespace ward {

void Torch::Update() {
    timePassed = GameTime();
    ApplyFactor(UpdateLightSource());
}

float Torch::UpdateLightSource() const {
    // Stays between 0.9 and 1; 8 pi a second makes four full waves.
    return 0.95f - 0.05f * std::sin(8.0f * hw::Mathf::PI * timePassed);
}

HW_REGISTER_COMPONENT(Torch) {}

}  // namespace ward
