/*
 * Registers the 3D text component and ties each public field to the name it is registered under.
 */
#include "platform/render/TextMesh3D.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(TextMesh3D) {
    t.Field("text", &TextMesh3D::text);
    t.Field("color", &TextMesh3D::color);
    t.Field("characterSize", &TextMesh3D::characterSize);
    t.Field("alignment", &TextMesh3D::alignment);
}

}  // namespace hw
