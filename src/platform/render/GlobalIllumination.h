#pragma once
#include "platform/math/Color.h"

namespace hw {

class Renderer;

// Requests to the real-time global illumination of the current World. The model keeps
// them (the renderer's emissive colour, counts in RenderModule); the back end serves them.
struct GlobalIllumination {
    // The colour a renderer gives off into the bounced light of its surroundings.
    static void SetEmissive(Renderer& renderer, Color color);
    // Asks for the environment lighting to be worked out again.
    static void UpdateEnvironment();
};

}  // namespace hw
