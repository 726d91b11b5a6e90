#pragma once
#include <vector>

#include "platform/nav/NavRegionMerge.h"

struct rcCompactHeightfield;

namespace hw {

// Splits a tile's walkable spans into regions with one sweep per row, as Recast's monotone
// partition does, then drops and merges the small ones. Recast's own pass spends most of
// its time clearing and scanning tables sized by every region of the tile once per row and
// once per merge; here the work follows the spans.
class NavMonotoneRegions {
public:
    // Fills every span's region and chf.maxRegions; the `borderSize` ring round the tile is
    // painted as border regions. Areas in cells.
    static void Build(rcCompactHeightfield& chf, int borderSize, int minRegionArea,
                      int mergeRegionArea);

private:
    // A run of spans along a row joined through their -x neighbours.
    struct Sweep {
        unsigned short id = 0;   // region it ends up in
        unsigned short nei = 0;  // the one region below it, 0 for none, kManyBelow for several
        int below = 0;           // spans of it with that region below
        int spans = 0;
        unsigned first = 0;  // its first span and that span's column
        int x = 0;
    };
    // How many spans of a row touch a region of the row below, tallied only while it is
    // the row's current one.
    struct Tally {
        int row = -1;
        int count = 0;
    };

    NavMonotoneRegions(rcCompactHeightfield& chf, int borderSize);
    void PaintBorder();
    void PaintRect(int minX, int maxX, int minY, int maxY, unsigned short region);
    void SweepRow(int y);
    unsigned short StartSweep(unsigned span, int x);
    void CountBelow(Sweep& sweep, unsigned short below, int y);
    void NameSweeps(int y);

    rcCompactHeightfield& chf_;
    int border_;
    std::vector<unsigned short> reg_;
    std::vector<Sweep> sweeps_;
    std::vector<Tally> tally_;
    std::vector<NavRegionMerge::Seed> seeds_;  // per region id
    unsigned short nextId_ = 1;
    unsigned short nextSweep_ = 1;
};

}  // namespace hw
