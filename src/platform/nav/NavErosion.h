#pragma once

struct rcContext;
struct rcCompactHeightfield;

namespace hw {

// Takes the agent's radius off the walkable area of a compact heightfield: the same two-pass
// distance transform as rcErodeWalkableArea (2 a step straight, 3 diagonally, from every span
// at the edge of the walkable area), so the same spans are lost, in tight loops.
class NavErosion {
public:
    // `radius` in cells; false, with Recast's message, when out of memory.
    static bool Erode(rcContext& ctx, int radius, rcCompactHeightfield& chf);
};

}  // namespace hw
