/*
 * Makes sprites that cover a whole texture and copy its pivot and scale when constructed. Loading
 * asks the world's assets for the texture and returns null if there is none.
 */
#include "platform/render/Sprite.h"

#include "platform/core/World.h"

namespace hw {

// The texture must not be null. The later initializers read `texture_`, so it has to stay declared
// before them.
Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())),
      pivot_(texture_->pivot),
      pixelsPerUnit_(texture_->pixelsPerUnit) {}

Vector2 Sprite::worldSize() const {
    return rect_.size() / pixelsPerUnit_;
}

std::shared_ptr<Sprite> AssetTraits<Sprite>::Load(World& world, const std::string& name,
                                                  std::string& error) {
    std::shared_ptr<Texture> texture = world.assets().Get<Texture>(world, name, error);
    if (!texture) return nullptr;
    return std::make_shared<Sprite>(name, std::move(texture));
}

}  // namespace hw
