#pragma once
#include <vector>

#include "platform/nav/NavIdLists.h"

struct rcCompactHeightfield;

namespace hw {

// The clean-up after a tile's regions are swept: islands too small to stand on are dropped,
// small regions are merged into a neighbour, and the ids left are renumbered from 1, all by
// Recast's rules so that the outlines come out as Recast's own would.
class NavRegionMerge {
public:
    // Where the sweep met a region first (its first span in row order) and its size.
    struct Seed {
        unsigned span = 0;
        int cell = 0;
        int spanCount = 0;
    };

    // `reg` holds each span's region: an index into `seeds` (those with no spans stand for
    // no region) or a border region. `stacked` lists the cells with more than one span.
    NavRegionMerge(const rcCompactHeightfield& chf, std::vector<unsigned short>& reg,
                   const std::vector<Seed>& seeds, const std::vector<int>& stacked);

    // Groups of connected regions, not touching the tile's border, under `minArea` spans.
    void DropSmallIslands(int minArea);
    // Regions of at most `mergeArea` spans, or enclosed ones, go to their smallest neighbour.
    void MergeSmallRegions(int mergeArea);
    // Renumbers the regions left 1, 2, ... in order of their first id, writes them to the
    // heightfield's spans and returns the count.
    unsigned short MakeIdsConsecutive(rcCompactHeightfield& chf);

private:
    struct Region {
        int spanCount = 0;
        unsigned short id = 0;
        unsigned char area = 0;
        bool overlap = false;  // some cell holds two spans of it
        // Neighbours in order round the outline, 0 where it faces no region.
        std::vector<unsigned short> neighbours;
        std::vector<unsigned short> floors;  // regions above or below it in its cells
    };

    void NoteFloors(const std::vector<int>& stacked);
    void WalkOutline(int cell, unsigned i, std::vector<unsigned short>& out) const;
    bool IsLive(unsigned short id) const;
    int IslandArea(int start, std::vector<int>& members, bool& touchesBorder);
    unsigned short SmallestMergeable(const Region& region) const;
    bool Merge(Region& into, Region& from);
    void Rename(unsigned short oldId, unsigned short newId);

    static bool CanMerge(const Region& a, const Region& b);
    static void RemoveRepeats(std::vector<unsigned short>& ring);
    static void AddUnique(std::vector<unsigned short>& list, unsigned short id);

    const rcCompactHeightfield& chf_;
    std::vector<unsigned short>& reg_;
    std::vector<Region> regions_;
    NavIdLists members_;  // per id, the regions merged under it
    NavIdLists seenBy_;   // per id, regions that may list it
    std::vector<unsigned short> scratch_;
};

}  // namespace hw
