/*
 * Registers the canvas settings and derives the overlay scale from the screen height alone: a
 * reference height of 720 on a 1080-pixel screen gives 1.5 pixels per unit, whatever the width.
 */
#include "platform/render/Canvas.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace hw {

HW_REGISTER_COMPONENT(Canvas) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("referenceResolution", &Canvas::referenceResolution);
}

float Canvas::scaleFactor() const {
    const int height = world().app().screen.height;
    if (renderMode != CanvasRenderMode::Overlay || referenceResolution.y <= 0 || height <= 0)
        return 1.0f;
    return static_cast<float>(height) / referenceResolution.y;
}

}  // namespace hw
