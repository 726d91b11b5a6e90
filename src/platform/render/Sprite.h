#pragma once
#include <memory>
#include <string>

#include "platform/core/AssetCache.h"
#include "platform/math/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace hw {

// A picture cut from a texture: the whole image, placed by the image's pivot and scale.
// "sprite:NAME" and "texture:NAME" share one Texture, so its pixels upload once.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<const Texture> texture);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    // In pixels of the texture.
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units when drawn by a sprite renderer at scale 1.
    Vector2 worldSize() const;

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

template <>
struct AssetTraits<Sprite> {
    static constexpr const char* kPrefix = "sprite";
    static std::shared_ptr<Sprite> Load(World& world, const std::string& name, std::string& error);
};

}  // namespace hw
