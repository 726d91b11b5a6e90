#pragma once
#include <cstdint>

#include "platform/math/Vector2.h"

namespace hw {

// Patterns for texture recipes; each repeats seamlessly across the unit square, so a
// texture made of them tiles on a wall without seams.

// Smooth value noise of `octaves` layers, the first with `cells` lattice cells across, each
// next one twice as fine at half the strength; 0..1 at `p` (fractions of the image).
float TileableNoise(Vector2 p, int cells, int octaves, uint32_t seed);

// A bond of bricks (or tiles, or planks): `rows` courses of `columns` bricks, every other
// course shifted by `offset` of a brick, joints `joint` wide (a fraction of a course's
// height). `id` tells the bricks apart for their colour variation.
struct BrickSample {
    float joint = 0;  // 0 on a brick, 1 in a joint, between at the edge
    uint32_t id = 0;
};
BrickSample SampleBricks(Vector2 p, int rows, int columns, float offset, float joint, float pixel);

// A stable pseudo-random number in [0, 1) for `i` and channel `k`.
float Hash01(uint32_t i, uint32_t k);

}  // namespace hw
