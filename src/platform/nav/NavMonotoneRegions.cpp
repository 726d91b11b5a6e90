#include "platform/nav/NavMonotoneRegions.h"

#include <algorithm>

#include "Recast.h"

namespace hw {

namespace {

constexpr unsigned short kManyBelow = 0xffff;
constexpr int kMinusX = 0;
constexpr int kMinusY = 3;

}  // namespace

NavMonotoneRegions::NavMonotoneRegions(rcCompactHeightfield& chf, int borderSize)
    : chf_(chf),
      border_(borderSize),
      reg_(static_cast<size_t>(chf.spanCount), 0),
      sweeps_(1),
      tally_(1, 0),
      seeds_(1) {}

bool NavMonotoneRegions::Build(rcContext& ctx, rcCompactHeightfield& chf, int borderSize,
                               int minRegionArea, int mergeRegionArea) {
    NavMonotoneRegions regions(chf, borderSize);
    if (borderSize > 0) regions.PaintBorder();
    chf.borderSize = borderSize;
    regions.tally_.resize(regions.nextId_, 0);
    if (chf.width > 2 * borderSize) {
        for (int y = borderSize; y < chf.height - borderSize; ++y) {
            regions.SweepRow(y);
            // Ids from here on would carry the border flag (Recast's would, and wrap after
            // that): refuse the tile rather than give it a wrong partition.
            if (regions.outOfIds_) {
                ctx.log(RC_LOG_ERROR, "monotone regions: more than %d regions in a tile",
                        RC_BORDER_REG - 1);
                return false;
            }
        }
    }

    // Recast counts one id past the last (and the border's) among the regions; so do we, for
    // the same ids and count.
    regions.seeds_.emplace_back();
    NavRegionMerge merge(chf, regions.reg_, regions.seeds_, regions.stacked_);
    merge.DropSmallIslands(minRegionArea);
    merge.MergeSmallRegions(mergeRegionArea);
    chf.maxRegions = merge.MakeIdsConsecutive(chf);
    return true;
}

// Left and right strips, then the bottom and top ones over their corners; each its own
// border region, as the contour step tells tiles' edges apart by them.
void NavMonotoneRegions::PaintBorder() {
    const int w = chf_.width, h = chf_.height;
    const int bw = std::min(w, border_), bh = std::min(h, border_);
    seeds_.resize(5);
    PaintRect(0, bw, 0, h, nextId_++ | RC_BORDER_REG);
    PaintRect(w - bw, w, 0, h, nextId_++ | RC_BORDER_REG);
    PaintRect(0, w, 0, bh, nextId_++ | RC_BORDER_REG);
    PaintRect(0, w, h - bh, h, nextId_++ | RC_BORDER_REG);
}

void NavMonotoneRegions::PaintRect(int minX, int maxX, int minY, int maxY, unsigned short region) {
    const rcCompactCell* const cells = chf_.cells;
    const unsigned char* const areas = chf_.areas;
    unsigned short* const reg = reg_.data();
    for (int y = minY; y < maxY; ++y) {
        for (int x = minX; x < maxX; ++x) {
            const rcCompactCell c = cells[x + y * chf_.width];
            for (unsigned i = c.index, end = c.index + c.count; i < end; ++i)
                if (areas[i] != RC_NULL_AREA) reg[i] = region;
        }
    }
}

// Spans joined along the row form a sweep; a sweep continues the region below when every
// span of the row that touches that region belongs to the sweep, else it starts a new one.
void NavMonotoneRegions::SweepRow(int y) {
    const int w = chf_.width;
    const rcCompactCell* row = chf_.cells + y * w;
    // The row's spans lie together from its first filled cell's to its last's (an empty
    // cell's index is no position).
    int first = border_, last = w - border_ - 1;
    while (first <= last && row[first].count == 0) ++first;
    while (last >= first && row[last].count == 0) --last;
    nextSweep_ = 1;
    if (first > last) return;
    const unsigned rowFirst = row[first].index;
    const unsigned rowEnd = row[last].index + row[last].count;
    if (sweeps_.size() < rowEnd - rowFirst + 1) sweeps_.resize(rowEnd - rowFirst + 1);

    // Locals throughout: the stores to the spans' regions would otherwise make the compiler
    // reload every member after each one.
    Sweep* const sweeps = sweeps_.data();
    int* const tally = tally_.data();
    unsigned short* const reg = reg_.data();
    const rcCompactSpan* const spans = chf_.spans;
    const unsigned char* const areas = chf_.areas;
    const rcCompactCell* const rowBelow = row - w;
    unsigned short next = 1;
    unsigned leftFirst = first > 0 ? row[first - 1].index : 0;
    auto sweepSpan = [&](unsigned i, int x) __attribute__((always_inline)) {
        const unsigned char area = areas[i];
        if (area == RC_NULL_AREA) return;
        const unsigned left = rcGetCon(spans[i], kMinusX);
        const unsigned down = rcGetCon(spans[i], kMinusY);
        unsigned short sweep = 0;
        if (left != RC_NOT_CONNECTED) {
            const unsigned ai = leftFirst + left;
            if ((reg[ai] & RC_BORDER_REG) == 0 && areas[ai] == area) sweep = reg[ai];
        }
        if (!sweep) {
            sweep = next++;
            sweeps[sweep] = Sweep{};
            sweeps[sweep].first = i;
            sweeps[sweep].cell = x + y * w;
        }
        Sweep& s = sweeps[sweep];
        ++s.spans;
        reg[i] = sweep;
        if (down == RC_NOT_CONNECTED) return;
        const unsigned ai = rowBelow[x].index + down;
        const unsigned short below = reg[ai];
        if (!below || (below & RC_BORDER_REG) || areas[ai] != area) return;
        // Once a sweep has seen two regions below it, later spans over either no longer
        // count.
        if (s.nei == below) {
            ++s.below;
            ++tally[below];
        } else if (s.nei == 0) {
            s.nei = s.tallied = below;
            s.below = 1;
            ++tally[below];
        } else {
            s.nei = kManyBelow;
        }
    };
    // Most rows hold one span a cell at most: a loop of their own until a cell holds more.
    int x = first;
    for (; x <= last; ++x) {
        const rcCompactCell c = row[x];
        if (c.count > 1) break;
        if (c.count == 1) sweepSpan(c.index, x);
        leftFirst = c.index;
    }
    for (; x <= last; ++x) {
        const rcCompactCell c = row[x];
        if (c.count > 1) stacked_.push_back(x + y * w);
        for (unsigned i = c.index, end = c.index + c.count; i < end; ++i) sweepSpan(i, x);
        leftFirst = c.index;
    }
    nextSweep_ = next;
    NameSweeps();
    // Sweep 0 stands for the spans of no region, and stays 0.
    for (unsigned i = rowFirst; i < rowEnd; ++i) reg[i] = sweeps[reg[i]].id;
}

void NavMonotoneRegions::NameSweeps() {
    for (unsigned short i = 1; i < nextSweep_; ++i) {
        Sweep& s = sweeps_[i];
        if (s.nei != kManyBelow && s.nei != 0 && tally_[s.nei] == s.below) {
            s.id = s.nei;
            seeds_[s.id].spanCount += s.spans;
        } else if (nextId_ < RC_BORDER_REG) {
            s.id = nextId_++;
            seeds_.push_back({s.first, s.cell, s.spans});
        } else {
            s.id = 0;
            outOfIds_ = true;
        }
    }
    for (unsigned short i = 1; i < nextSweep_; ++i) tally_[sweeps_[i].tallied] = 0;
    tally_.resize(nextId_, 0);
}

}  // namespace hw
