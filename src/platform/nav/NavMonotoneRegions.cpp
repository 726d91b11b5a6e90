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
    : chf_(chf), border_(borderSize), reg_(static_cast<size_t>(chf.spanCount), 0), seeds_(1) {}

void NavMonotoneRegions::Build(rcCompactHeightfield& chf, int borderSize, int minRegionArea,
                               int mergeRegionArea) {
    NavMonotoneRegions regions(chf, borderSize);
    if (borderSize > 0) regions.PaintBorder();
    chf.borderSize = borderSize;
    for (int y = borderSize; y < chf.height - borderSize; ++y) regions.SweepRow(y);

    // Recast counts one id past the last (and the border's) among the regions; so do we, for
    // the same ids and count.
    regions.seeds_.emplace_back();
    NavRegionMerge merge(chf, regions.reg_, regions.seeds_);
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
    nextSweep_ = 1;
    for (int x = border_; x < w - border_; ++x) {
        const rcCompactCell& c = chf_.cells[x + y * w];
        for (unsigned i = c.index, end = c.index + c.count; i < end; ++i) {
            const unsigned char area = chf_.areas[i];
            if (area == RC_NULL_AREA) continue;
            const rcCompactSpan& s = chf_.spans[i];
            unsigned short sweep = 0;
            if (rcGetCon(s, kMinusX) != RC_NOT_CONNECTED) {
                const unsigned ai = chf_.cells[x - 1 + y * w].index + rcGetCon(s, kMinusX);
                if ((reg_[ai] & RC_BORDER_REG) == 0 && chf_.areas[ai] == area) sweep = reg_[ai];
            }
            if (!sweep) sweep = StartSweep(i, x);
            ++sweeps_[sweep].spans;
            if (rcGetCon(s, kMinusY) != RC_NOT_CONNECTED) {
                const unsigned ai = chf_.cells[x + (y - 1) * w].index + rcGetCon(s, kMinusY);
                const unsigned short below = reg_[ai];
                if (below && (below & RC_BORDER_REG) == 0 && chf_.areas[ai] == area)
                    CountBelow(sweeps_[sweep], below, y);
            }
            reg_[i] = sweep;
        }
    }
    NameSweeps(y);
    for (int x = border_; x < w - border_; ++x) {
        const rcCompactCell& c = chf_.cells[x + y * w];
        for (unsigned i = c.index, end = c.index + c.count; i < end; ++i)
            if (reg_[i] > 0 && reg_[i] < nextSweep_) reg_[i] = sweeps_[reg_[i]].id;
    }
}

unsigned short NavMonotoneRegions::StartSweep(unsigned span, int x) {
    const unsigned short sweep = nextSweep_++;
    if (sweeps_.size() <= sweep) sweeps_.resize(sweep + 1u);
    sweeps_[sweep] = Sweep{};
    sweeps_[sweep].first = span;
    sweeps_[sweep].x = x;
    return sweep;
}

// Once a sweep has seen two regions below it, later spans over either no longer count.
void NavMonotoneRegions::CountBelow(Sweep& sweep, unsigned short below, int y) {
    if (sweep.nei && sweep.nei != below) {
        sweep.nei = kManyBelow;
        return;
    }
    sweep.nei = below;
    ++sweep.below;
    if (tally_.size() <= below) tally_.resize(below + 1u);
    Tally& t = tally_[below];
    if (t.row != y) t = Tally{y, 0};
    ++t.count;
}

void NavMonotoneRegions::NameSweeps(int y) {
    for (unsigned short i = 1; i < nextSweep_; ++i) {
        Sweep& s = sweeps_[i];
        const bool continues = s.nei != kManyBelow && s.nei != 0 && tally_[s.nei].row == y &&
                               tally_[s.nei].count == s.below;
        if (continues) {
            s.id = s.nei;
            seeds_[s.id].spanCount += s.spans;
        } else {
            s.id = nextId_++;
            seeds_.push_back({s.first, s.x, y, s.spans});
        }
    }
}

}  // namespace hw
