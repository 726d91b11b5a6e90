/*
 * Holds images whose pixels are either given or painted on demand, and loads them by asset name.
 * Load checks the name, then looks for a recipe and after that for a PNG; a failed load returns
 * null.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/render/PngReader.h"
#include "platform/render/SpriteRecipe.h"

namespace hw {

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

Texture::Texture(std::string name, int width, int height, Painter paint)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(paint)) {}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes a pixel, rows from the bottom: in an image 4 wide, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36. The first read of a painted image may paint here.
    const uint8_t* p = &pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture> AssetTraits<Texture>::Load(World& world, const std::string& name,
                                                    std::string& error) {
    if (!ValidAssetName(name)) {
        error = "\"" + name + "\" is not a sprite name: use 1 to 128 letters, digits, '_' or '-'";
        return nullptr;
    }
    const std::filesystem::path dir = std::filesystem::path(world.assetsDir()) / "sprites";
    const std::string recipe = (dir / (name + ".json")).string();
    const std::string png = (dir / (name + ".png")).string();
    std::error_code ec;
    // A recipe wins over a PNG of the same name, and one that fails to read ends the load without
    // trying the PNG.
    if (std::filesystem::is_regular_file(recipe, ec)) {
        Json j = ReadJsonFile(recipe, error);
        if (j.is_discarded()) return nullptr;
        std::shared_ptr<Texture> texture = SpriteRecipe::Build(j, name, recipe, error);
        if (texture && !world.headless()) texture->PaintAhead();
        return texture;
    }
    if (std::filesystem::is_regular_file(png, ec)) return PngReader::ReadFile(png, name, error);
    error = "sprite \"" + name + "\" not found (tried " + recipe + ", " + png + ")";
    return nullptr;
}

}  // namespace hw
