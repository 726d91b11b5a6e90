#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/render/Rect.h"

namespace hw {

// Places a screen element inside its parent's rectangle. The anchors are fractions of the
// parent (0, 0 lower left, 1, 1 upper right); `size` is added to the span between them,
// so with both anchors at one point it is the element's whole size, and with anchors
// spread apart it grows (or, negative, shrinks) the stretched area. `anchoredPosition`
// moves the element's `pivot` (a fraction of the element) away from the point the pivot
// picks between the anchors. Units are layout units of the canvas (pixels unless the
// canvas scales). An object under a canvas without a UIRect fills its parent.
class UIRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // This element's rectangle inside `parent`.
    Rect Place(const Rect& parent) const;
    // Where it is now: screen pixels on an overlay canvas, the canvas plane's units on a
    // world canvas.
    Rect rect() const;
};

}  // namespace hw
