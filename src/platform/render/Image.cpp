/*
 * Registers the image component's fields under the names the type registry knows.
 */
#include "platform/render/Image.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(Image) {
    t.Field("color", &Image::color);
    t.Field("sprite", &Image::sprite);
    t.Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace hw
