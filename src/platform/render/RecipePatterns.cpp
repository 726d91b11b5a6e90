/*
 * Computes repeating noise and brick patterns from position alone, so the same arguments give the
 * same result. Both patterns wrap their cell indices, which makes a cell past one edge the same as
 * the one at the opposite edge. TileableNoise adds up ValueNoise layers, whose lattice values come
 * from Hash01.
 */
#include "platform/render/RecipePatterns.h"

#include <algorithm>
#include <cmath>

namespace hw {

float Hash01(uint32_t i, uint32_t k) {
    uint32_t h = i * 0x9E3779B9u ^ (k + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 /
    // 16777216, so rounding cannot reach 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

namespace {

// One layer: lattice values wrapped at `cells`, blended with a smooth step.
float ValueNoise(Vector2 p, int cells, uint32_t seed) {
    const float x = p.x * cells, y = p.y * cells;
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    auto at = [&](int cx, int cy) {
        // The remainder of a negative number is negative in C++, hence the second step: with 4
        // cells, -1 becomes 3, and 4 becomes 0.
        const auto wx = static_cast<uint32_t>(((cx % cells) + cells) % cells);
        const auto wy = static_cast<uint32_t>(((cy % cells) + cells) % cells);
        return Hash01(wy * 4099u + wx, seed);
    };
    // Its slope is zero at 0 and 1, so neighbouring cells meet without a crease.
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float bottom = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float top = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return bottom + (top - bottom) * ty;
}

}  // namespace

float TileableNoise(Vector2 p, int cells, int octaves, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling keeps the cell count whole, so finer layers wrap too; the seed step gives each
        // layer its own values.
        sum += ValueNoise(p, cells << o, seed + static_cast<uint32_t>(o) * 131u) * weight;
        total += weight;
        weight *= 0.5f;
    }
    // Three octaves weigh 1, 0.5 and 0.25; dividing by 1.75 brings the sum back to 0..1. At least
    // one octave is needed for a divisor above zero.
    return sum / total;
}

BrickSample SampleBricks(Vector2 p, int rows, int columns, float offset, float joint, float pixel) {
    const float y = p.y * rows;
    const int row = static_cast<int>(std::floor(y));
    // Gives 0 or 1 for negative rows as well.
    const float shift = (((row % 2) + 2) % 2) * offset;
    const float x = p.x * columns + shift;
    const int column = static_cast<int>(std::floor(x));
    // Distance to the nearest joint, in course heights; the joint is centred on the edge.
    const float brickWidth = static_cast<float>(rows) / static_cast<float>(columns);
    const float dy = std::min(y - std::floor(y), std::ceil(y) - y);
    // With 8 rows and 4 columns a brick is 2 course heights wide, so a tenth of a brick counts as
    // 0.2.
    const float dx = std::min(x - std::floor(x), std::ceil(x) - x) * brickWidth;
    const float distance = std::min(dx, dy) - joint * 0.5f;
    BrickSample s;
    // Exactly on the joint's edge this is 0.5, and it runs from 1 to 0 over a width of `pixel`.
    // The lower bound avoids dividing by zero.
    s.joint = std::clamp(0.5f - distance / std::max(pixel, 1e-6f), 0.0f, 1.0f);
    const auto wrappedRow = static_cast<uint32_t>(((row % rows) + rows) % rows);
    const auto wrappedColumn = static_cast<uint32_t>(((column % columns) + columns) % columns);
    // Ids stay distinct within the pattern while there are at most 977 columns.
    s.id = wrappedRow * 977u + wrappedColumn;
    return s;
}

}  // namespace hw
