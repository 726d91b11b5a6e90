#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AssetCache.h"
#include "platform/core/Deferred.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace hw {

class World;

// An RGBA image in memory, 8 bits a channel, straight (not premultiplied) alpha. Rows run
// from the bottom up, so pixel (0, 0) is at texture coordinate (0, 0), as GL uploads it.
// A painted image (a sprite recipe) knows its size at once and paints its pixels when they
// are first read, or ahead on a worker.
class Texture {
public:
    using Painter = std::function<std::vector<uint8_t>()>;

    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // `paint` gives width × height × 4 bytes.
    Texture(std::string name, int width, int height, Painter paint);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_.Get(); }
    Color GetPixel(int x, int y) const;
    // True once the pixels are in memory (reading them will not paint or wait).
    bool painted() const { return pixels_.ready(); }
    void PaintAhead() { pixels_.StartAhead(); }

    // How a sprite made from this image is placed: its pivot (0..1 of the image, from the
    // lower left) and how many pixels make one world unit.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

private:
    std::string name_;
    int width_;
    int height_;
    Deferred<std::vector<uint8_t>> pixels_;
};

// "texture:NAME" is assets/sprites/NAME.json (a sprite recipe) or NAME.png. A recipe is read
// and checked at load; its pixels are painted ahead on a worker in a window and only when
// read in a headless World, which draws nothing.
template <>
struct AssetTraits<Texture> {
    static constexpr const char* kPrefix = "texture";
    static std::shared_ptr<Texture> Load(World& world, const std::string& name, std::string& error);
};

}  // namespace hw
