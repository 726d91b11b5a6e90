#pragma once
#include <vector>

#include "platform/nav/NavRegionMerge.h"

struct rcCompactHeightfield;
struct rcContext;

namespace hw {

// Splits a tile's walkable spans into regions with one sweep per row, as Recast's monotone
// partition does, then drops and merges the small ones. Recast's own pass clears and scans
// tables sized by all the tile's regions once per row and once per merge; here the work
// follows the spans.
class NavMonotoneRegions {
public:
    // Fills every span's region and chf.maxRegions; the `borderSize` ring round the tile is
    // painted as border regions. Areas in cells. False, with a message to `ctx`, when the
    // tile splits into more regions than a region id can name.
    static bool Build(rcContext& ctx, rcCompactHeightfield& chf, int borderSize, int minRegionArea,
                      int mergeRegionArea);

private:
    // A run of spans along a row joined through their -x neighbours.
    struct Sweep {
        unsigned short id = 0;       // region it ends up in
        unsigned short nei = 0;      // the one region below it, 0 for none, kManyBelow for several
        unsigned short tallied = 0;  // the region below whose tally it added to
        int below = 0;               // spans of it over that region
        int spans = 0;
        unsigned first = 0;  // its first span and that span's cell
        int cell = 0;
    };

    NavMonotoneRegions(rcCompactHeightfield& chf, int borderSize);
    void PaintBorder();
    void PaintRect(int minX, int maxX, int minY, int maxY, unsigned short region);
    void SweepRow(int y);
    void NameSweeps();

    rcCompactHeightfield& chf_;
    int border_;
    std::vector<unsigned short> reg_;
    std::vector<Sweep> sweeps_;
    unsigned short nextSweep_ = 1;
    // Per region of the row below: spans of this row over it, counted by the sweeps that
    // had no other region below them yet.
    std::vector<int> tally_;
    std::vector<NavRegionMerge::Seed> seeds_;  // per region id
    std::vector<int> stacked_;                 // cells holding more than one span
    unsigned short nextId_ = 1;
    bool outOfIds_ = false;  // a sweep needed a new region with none left
};

}  // namespace hw
