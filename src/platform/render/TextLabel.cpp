/*
 * Registers the screen label component and ties each public field to the name it is registered
 * under.
 */
#include "platform/render/TextLabel.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(TextLabel) {
    t.Field("text", &TextLabel::text);
    t.Field("color", &TextLabel::color);
    t.Field("fontSize", &TextLabel::fontSize);
    t.Field("alignment", &TextLabel::alignment);
    t.Field("raycastTarget", &TextLabel::raycastTarget);
}

}  // namespace hw
