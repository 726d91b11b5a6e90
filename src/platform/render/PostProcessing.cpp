/*
 * Registers the two effect strengths as fields, each under its member's name.
 */
#include "platform/render/PostProcessing.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(PostProcessing) {
    t.Field("bloom", &PostProcessing::bloom);
    t.Field("vignette", &PostProcessing::vignette);
}

}  // namespace hw
