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

void NavMonotoneRegions::Build(rcCompactHeightfield& chf, int borderSize, int minRegionArea,
                               int mergeRegionArea) {
    NavMonotoneRegions regions(chf, borderSize);
    if (borderSize > 0) regions.PaintBorder();
    chf.borderSize = borderSize;
    regions.tally_.resize(regions.nextId_, 0);
    if (chf.width > 2 * borderSize)
        for (int y = borderSize; y < chf.height - borderSize; ++y) regions.SweepRow(y);

    // Recast counts one id past the last (and the border's) among the regions; so do we, for
    // the same ids and count.
    regions.seeds_.emplace_back();
    NavRegionMerge merge(chf, regions.reg_, regions.seeds_, regions.stacked_);
    merge.DropSmallIslands(minRegionArea);
    merge.MergeSmallRegions(mergeRegionArea);
    chf.maxRegions = merge.MakeIdsConsecutive(chf);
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
    for (int y = minY; y < maxY; ++y) {
        for (int x = minX; x < maxX; ++x) {
            const rcCompactCell& c = chf_.cells[x + y * chf_.width];
            for (unsigned i = c.index, end = c.index + c.count; i < end; ++i)
                if (chf_.areas[i] != RC_NULL_AREA) reg_[i] = region;
        }
    }
}

// Spans joined along the row form a sweep; a sweep continues the region below when every
// span of the row that touches that region belongs to the sweep, else it starts a new one.
void NavMonotoneRegions::SweepRow(int y) {
    const int w = chf_.width;
    const int x0 = border_, x1 = w - border_;
    const rcCompactCell* row = chf_.cells + y * w;
    const rcCompactCell* rowBelow = row - w;
    const rcCompactSpan* spans = chf_.spans;
    const unsigned char* areas = chf_.areas;
    unsigned short* reg = reg_.data();
    // Empty cells have no index of their own: the row's spans run from its first span to
    // its last, whichever cells hold them.
    unsigned rowFirst = ~0u, rowEnd = 0;
    nextSweep_ = 1;
    unsigned leftFirst = x0 > 0 ? row[x0 - 1].index : 0;
    for (int x = x0; x < x1; ++x) {
        const rcCompactCell c = row[x];
        if (c.count > 0) {
            rowFirst = std::min(rowFirst, static_cast<unsigned>(c.index));
            rowEnd = c.index + c.count;
        }
        if (c.count > 1) stacked_.push_back(x + y * w);
        for (unsigned i = c.index, end = c.index + c.count; i < end; ++i) {
            const unsigned char area = areas[i];
            if (area == RC_NULL_AREA) continue;
            const unsigned left = rcGetCon(spans[i], kMinusX);
            const unsigned down = rcGetCon(spans[i], kMinusY);
            unsigned short sweep = 0;
            if (left != RC_NOT_CONNECTED) {
                const unsigned ai = leftFirst + left;
                if ((reg[ai] & RC_BORDER_REG) == 0 && areas[ai] == area) sweep = reg[ai];
            }
            if (!sweep) sweep = StartSweep(i, x + y * w);
            Sweep& s = sweeps_[sweep];
            ++s.spans;
            if (down != RC_NOT_CONNECTED) {
                const unsigned ai = rowBelow[x].index + down;
                const unsigned short below = reg[ai];
                if (below && (below & RC_BORDER_REG) == 0 && areas[ai] == area)
                    CountBelow(s, below);
            }
            reg[i] = sweep;
        }
        leftFirst = c.index;
    }
    NameSweeps();
    // Sweep 0 stands for the spans of no region, and stays 0.
    for (unsigned i = rowFirst; i < rowEnd; ++i) reg[i] = sweeps_[reg[i]].id;
}

unsigned short NavMonotoneRegions::StartSweep(unsigned span, int cell) {
    const unsigned short sweep = nextSweep_++;
    if (sweeps_.size() <= sweep) sweeps_.resize(sweep + 1u);
    Sweep& s = sweeps_[sweep];
    s = Sweep{};
    s.first = span;
    s.cell = cell;
    return sweep;
}

// Once a sweep has seen two regions below it, later spans over either no longer count.
inline void NavMonotoneRegions::CountBelow(Sweep& sweep, unsigned short below) {
    if (sweep.nei == below) {
        ++sweep.below;
        ++tally_[below];
    } else if (sweep.nei == 0) {
        sweep.nei = sweep.tallied = below;
        sweep.below = 1;
        ++tally_[below];
    } else {
        sweep.nei = kManyBelow;
    }
}

void NavMonotoneRegions::NameSweeps() {
    for (unsigned short i = 1; i < nextSweep_; ++i) {
        Sweep& s = sweeps_[i];
        if (s.nei != kManyBelow && s.nei != 0 && tally_[s.nei] == s.below) {
            s.id = s.nei;
            seeds_[s.id].spanCount += s.spans;
        } else {
            s.id = nextId_++;
            seeds_.push_back({s.first, s.cell, s.spans});
        }
    }
    for (unsigned short i = 1; i < nextSweep_; ++i) tally_[sweeps_[i].tallied] = 0;
    tally_.resize(nextId_, 0);
}

}  // namespace hw
