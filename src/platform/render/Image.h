#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"

namespace hw {

// A picture filling its element's rectangle on a canvas: the sprite tinted by `color`, or
// a plain `color` panel without one. Fades change the colour's alpha. While
// `raycastTarget` is set it catches the pointer, so it blocks buttons drawn below it.
class Image : public Behaviour {
public:
    Color color = Color::white();
    std::shared_ptr<Sprite> sprite;
    bool raycastTarget = true;
};

}  // namespace hw
