/*
 * Registers the probe's settings as fields and RenderProbe as an operation, so a capture can be
 * requested by name.
 */
#include "platform/render/ReflectionProbe.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(ReflectionProbe) {
    t.Field("realtime", &ReflectionProbe::realtime);
    t.Field("size", &ReflectionProbe::size);
    t.Field("intensity", &ReflectionProbe::intensity);
    t.Operation("RenderProbe", &ReflectionProbe::RenderProbe);
}

}  // namespace hw
