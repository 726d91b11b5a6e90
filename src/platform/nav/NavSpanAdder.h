#pragma once

struct rcHeightfield;

namespace hw {

// Adds a span to a column of a solid heightfield exactly as rcAddSpan does (merging it with
// the spans it touches, the higher top's area winning, both within `flagMergeThreshold`),
// taking spans from the heightfield's own pools so that rcFreeHeightField frees them. The
// solid fill adds a span per cell of every box: inlined here, without Recast's call and
// checks per span.
class NavSpanAdder {
public:
    // False when out of memory.
    static bool Add(rcHeightfield& hf, int x, int z, unsigned short smin, unsigned short smax,
                    unsigned char area, int flagMergeThreshold);
};

}  // namespace hw
