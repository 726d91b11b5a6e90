#pragma once
#include <optional>

#include "platform/nav/NavGeometry.h"

struct rcContext;
struct rcHeightfield;

namespace hw {

// An upright box of the level (vertical sides, flat top and bottom) filled into the voxel
// grid as one solid column per cell. Rasterising its twelve faces instead costs a polygon
// clip per face and cell, and leaves its underside as a separate span: a second "floor"
// below every slab, which every later step of the bake then carries.
class NavSolidBox {
public:
    // The box, or nothing when it is tilted (its faces are rasterised then).
    static std::optional<NavSolidBox> From(const NavGeometry& geometry, const NavGeometry::Box& box,
                                           unsigned char topArea);

    float minX() const { return minX_; }
    float maxX() const { return maxX_; }
    float minZ() const { return minZ_; }
    float maxZ() const { return maxZ_; }

    // Adds a span from the bottom to the top in every cell that the footprint covers with
    // some area, as the rasteriser would give the top face; false when Recast runs out of
    // memory.
    bool Fill(rcContext& ctx, rcHeightfield& hf, int flagMergeThreshold) const;

    // True when what the rasteriser makes of the box's sides in `hf` lies within the spans
    // of its fill, so that rasterising them changes nothing: the box is square to the grid,
    // inside the field, and no side lies on a cell boundary (a side there reaches into the
    // cell beyond, which the fill leaves empty). The fill comes after every face and its
    // walkable top wins the merge with anything below it.
    bool SidesWithinFill(const rcHeightfield& hf) const;

private:
    // The x extent of the footprint within z in [z0, z1], or false when it misses the band.
    bool SpanOfBand(float z0, float z1, float& lo, float& hi) const;

    float x_[4], z_[4];    // footprint corners in order round it
    bool square_ = false;  // sides upright and along the axes, to the bit
    float bottom_ = 0, top_ = 0;
    float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
    unsigned char area_ = 0;
};

}  // namespace hw
