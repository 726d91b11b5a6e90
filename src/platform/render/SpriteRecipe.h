#pragma once
#include <memory>
#include <string>

#include "platform/core/JsonFile.h"

#include "platform/render/Texture.h"

namespace hw {

// Draws a sprite from its recipe, a JSON description of shapes painted in order over a
// background (assets/sprites/NAME.json):
//   { "size": [64, 64], "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "background": [0, 0, 0, 0],
//     "shapes": [ { "shape": "circle", "center": [0.5, 0.5], "radius": 0.4, "color": [1, 1, 1, 1] }
//     ] }
// Shapes: "solid" (color), "gradient" (colors: [from, to], direction "vertical" | "horizontal"
// | "radial" with center and radius), "circle" (center, radius), "ring" (center, radius,
// width), "rect" (min, max, cornerRadius), "line" (from, to, width; round ends), "polygon"
// (points). Points are fractions of the image from its lower-left corner; lengths are
// fractions of the image's shorter side. Edges are anti-aliased over one pixel. Patterns that
// repeat seamlessly, for textures that tile: "noise" (colors: [from, to]; cells across 1..64,
// octaves 1..6, seed), "bricks" (color, jointColor, rows and columns 1..256, offset of every
// other row 0..1, joint width in rows' heights, variation of each brick's shade 0..1, seed;
// also tiles and planks), "stripes" (color, count, fill: the covered part of each period,
// direction "vertical" | "horizontal").
class SpriteRecipe {
public:
    static constexpr int kMaxSize = 2048;

    // Reads and checks the recipe; the texture paints itself when its pixels are first read.
    // `source` names the recipe in error messages (its file).
    static std::shared_ptr<Texture> Build(const Json& recipe, const std::string& name,
                                          const std::string& source, std::string& error);
};

}  // namespace hw
