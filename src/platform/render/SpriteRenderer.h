#pragma once
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace hw {

// Draws a sprite in the world on its object's x-y plane, facing -z. The picture is tinted
// by `color` times the material's "_Color"; without a sprite nothing is drawn.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    int sortingOrder = 0;  // among sprites, higher draws later (on top)
};

}  // namespace hw
