#pragma once

struct rcContext;
struct rcHeightfield;
struct rcCompactHeightfield;

namespace hw {

// A tile's compact heightfield straight from its solid one, with Recast's three span filters
// (walkable tops just above a walkable span, ledges, too little headroom) folded in: the same
// spans, areas and neighbour links as rcFilterLowHangingWalkableObstacles, rcFilterLedgeSpans,
// rcFilterWalkableLowHeightSpans and rcBuildCompactHeightfield in turn. Recast walks the span
// lists once per pass and every neighbour list again for each span; here the lists are read
// once into flat arrays. The solid heightfield is left as it was.
class NavCompactBuilder {
public:
    // `chf` from rcAllocCompactHeightfield (its arrays come from rcAlloc, so Recast frees
    // them); false, with Recast's message, when out of memory.
    static bool Build(rcContext& ctx, const rcHeightfield& solid, int walkableHeight,
                      int walkableClimb, rcCompactHeightfield& chf);
};

}  // namespace hw
