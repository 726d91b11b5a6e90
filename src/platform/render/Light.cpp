/*
 * Registers the light component's fields by name; a new member of Light needs its own line here to
 * be registered too.
 */
#include "platform/render/Light.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(Light) {
    t.Field("kind", &Light::kind);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("innerSpotAngle", &Light::innerSpotAngle);
    t.Field("baked", &Light::baked);
    t.Field("shadows", &Light::shadows);
}

}  // namespace hw
