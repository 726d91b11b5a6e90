/*
 * Computes a screen element's rectangle from its parent's, its anchors and its pivot; CanvasSystem
 * answers for the current one.
 */
#include "platform/render/UIRect.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/CanvasSystem.h"

namespace hw {

HW_REGISTER_COMPONENT(UIRect) {
    t.Field("anchorMin", &UIRect::anchorMin);
    t.Field("anchorMax", &UIRect::anchorMax);
    t.Field("anchoredPosition", &UIRect::anchoredPosition);
    t.Field("size", &UIRect::size);
    t.Field("pivot", &UIRect::pivot);
}

Rect UIRect::Place(const Rect& parent) const {
    // With a parent from 0 to 200, both anchors at 0.5, position 10, size 100 and pivot 0.5, xMin
    // is 100 + 10 - 50 = 60 and xMax is 160.
    const float xMin =
        parent.x + anchorMin.x * parent.width + anchoredPosition.x - size.x * pivot.x;
    const float yMin =
        parent.y + anchorMin.y * parent.height + anchoredPosition.y - size.y * pivot.y;
    const float xMax =
        parent.x + anchorMax.x * parent.width + anchoredPosition.x + size.x * (1 - pivot.x);
    const float yMax =
        parent.y + anchorMax.y * parent.height + anchoredPosition.y + size.y * (1 - pivot.y);
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

Rect UIRect::rect() const {
    return CanvasSystem::RectOf(gameObject());
}

}  // namespace hw
