#pragma once
#include "platform/core/Behaviour.h"

namespace hw {

// The screen effect of the camera it sits on, switched with `enabled` (the graphics
// setting turns it off on the lower levels and in VR).
class PostProcessing : public Behaviour {
public:
    float bloom = 0.3f;     // strength of the glow around bright parts, 0..1
    float vignette = 0.3f;  // darkening towards the corners, 0..1
};

}  // namespace hw
