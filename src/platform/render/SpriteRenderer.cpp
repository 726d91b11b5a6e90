/*
 * Registers the sprite, colour and sorting order of SpriteRenderer as fields under those names.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(SpriteRenderer) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace hw
