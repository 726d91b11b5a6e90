#pragma once
#include <vector>

#include "platform/render/RenderFrame.h"

namespace hw {

// The lights that shine on one object, most important first: every directional light,
// then the point and spot lights whose range reaches its bounding sphere, by how much
// light they bring to its centre. At most `limit`.
void PickLights(const std::vector<FrameLight>& lights, Vector3 centre, float radius, int limit,
                std::vector<int>& picked);

// The falloff the shaders use: 1 at the light, 0 at its range.
float LightFalloff(float distance, float range);

}  // namespace hw
