#pragma once
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace hw {

enum class CanvasRenderMode { Overlay, World };

template <class E>
struct EnumNames;
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::pair<CanvasRenderMode, const char*> values[] = {
        {CanvasRenderMode::Overlay, "overlay"}, {CanvasRenderMode::World, "world"}};
};

// The root of a tree of screen elements (UIRect, Image, TextLabel, Button on the objects
// below it). An overlay canvas covers the whole screen and draws over the world, higher
// `sortingOrder` on top; a world canvas is a flat panel on its object's x-y plane, sized
// by its own UIRect in world units. A canvas below another canvas is part of the outer one.
class Canvas : public Behaviour {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::Overlay;
    int sortingOrder = 0;
    // The screen size the layout was made for; overlay layouts then scale with the screen
    // height. (0, 0): one layout unit is one pixel.
    Vector2 referenceResolution{0, 0};

    // Pixels per layout unit of an overlay canvas.
    float scaleFactor() const;
};

}  // namespace hw
