#include "platform/nav/NavSolidBox.h"

#include <algorithm>
#include <cmath>

#include "Recast.h"
#include "platform/nav/NavSpanAdder.h"

namespace hw {

namespace {

// Float rounding of a rotated corner; far below any cell.
bool Same(float a, float b) {
    return std::fabs(a - b) <= 1e-4f + 1e-6f * std::fabs(a);
}

}  // namespace

std::optional<NavSolidBox> NavSolidBox::From(const NavGeometry& geometry,
                                             const NavGeometry::Box& box, unsigned char topArea) {
    const Vector3* v = geometry.vertices().data() + box.firstVertex;
    NavSolidBox solid;
    solid.bottom_ = std::min({v[0].y, v[1].y, v[2].y, v[3].y});
    solid.top_ = std::max({v[4].y, v[5].y, v[6].y, v[7].y});
    for (int k = 0; k < 4; ++k) {
        const Vector3& low = v[k];
        const Vector3& high = v[k + 4];
        if (!Same(low.x, high.x) || !Same(low.z, high.z) || !Same(low.y, solid.bottom_) ||
            !Same(high.y, solid.top_))
            return std::nullopt;
        solid.x_[k] = high.x;
        solid.z_[k] = high.z;
    }
    solid.square_ = true;
    for (int k = 0; k < 4; ++k) {
        const Vector3 &low = v[k], &high = v[k + 4], &next = v[(k + 1) % 4];
        solid.square_ = solid.square_ && low.x == high.x && low.z == high.z &&
                        (low.x == next.x || low.z == next.z);
    }
    solid.minX_ = *std::min_element(solid.x_, solid.x_ + 4);
    solid.maxX_ = *std::max_element(solid.x_, solid.x_ + 4);
    solid.minZ_ = *std::min_element(solid.z_, solid.z_ + 4);
    solid.maxZ_ = *std::max_element(solid.z_, solid.z_ + 4);
    solid.area_ = topArea;
    return solid;
}

bool NavSolidBox::SpanOfBand(float z0, float z1, float& lo, float& hi) const {
    lo = INFINITY;
    hi = -INFINITY;
    auto take = [&](float x) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    };
    for (int k = 0; k < 4; ++k) {
        const float ax = x_[k], az = z_[k];
        const float bx = x_[(k + 1) % 4], bz = z_[(k + 1) % 4];
        if (az == bz) {
            if (az >= z0 && az <= z1) {
                take(ax);
                take(bx);
            }
            continue;
        }
        // The part of the edge inside the band.
        float t0 = (z0 - az) / (bz - az), t1 = (z1 - az) / (bz - az);
        if (t0 > t1) std::swap(t0, t1);
        t0 = std::max(t0, 0.0f);
        t1 = std::min(t1, 1.0f);
        if (t0 > t1) continue;
        take(ax + (bx - ax) * t0);
        take(ax + (bx - ax) * t1);
    }
    return lo <= hi;
}

namespace {

// Whether the faces at `lo` and `hi` fall in cells the fill covers along one axis: the
// rasteriser puts a face in the cell its coordinate truncates to, and the fill covers a cell
// only where the footprint reaches past both of its cuts (Fill's walk).
bool FacesInCoveredCells(float lo, float hi, float origin, float cs, int count) {
    const float ics = 1.0f / cs;
    auto cell = [&](float p) {
        return std::clamp(static_cast<int>((p - origin) * ics), 0, count - 1);
    };
    auto cut = [&](int i) { return origin + static_cast<float>(i) * cs + cs; };
    const int first = cell(lo), last = cell(hi);
    if (!(lo < cut(first))) return false;
    return last == first || (hi > cut(last - 1) && lo < cut(last));
}

}  // namespace

bool NavSolidBox::SidesWithinFill(const rcHeightfield& hf) const {
    if (!square_) return false;
    if (!(minX_ > hf.bmin[0] && maxX_ < hf.bmax[0] && minZ_ > hf.bmin[2] && maxZ_ < hf.bmax[2]))
        return false;
    return FacesInCoveredCells(minX_, maxX_, hf.bmin[0], hf.cs, hf.width) &&
           FacesInCoveredCells(minZ_, maxZ_, hf.bmin[2], hf.cs, hf.height);
}

bool NavSolidBox::Fill(rcContext& ctx, rcHeightfield& hf, int flagMergeThreshold) const {
    const float by = hf.bmax[1] - hf.bmin[1];
    if (top_ - hf.bmin[1] < 0 || bottom_ - hf.bmin[1] > by) return true;
    if (maxX_ < hf.bmin[0] || minX_ > hf.bmax[0] || maxZ_ < hf.bmin[2] || minZ_ > hf.bmax[2])
        return true;
    // Snapped as the rasteriser snaps a face: the bottom down, the flat top's own voxel
    // [floor, ceil] and at least one high.
    const float ich = 1.0f / hf.ch;
    const float top = std::min(top_ - hf.bmin[1], by) * ich;
    const int smin =
        std::clamp(static_cast<int>(std::floor(std::max(bottom_ - hf.bmin[1], 0.0f) * ich)), 0,
                   RC_SPAN_MAX_HEIGHT);
    const int topFloor = static_cast<int>(std::floor(top));
    const int smax = std::clamp(std::max(static_cast<int>(std::ceil(top)), topFloor + 1), smin + 1,
                                RC_SPAN_MAX_HEIGHT);

    // As the rasteriser walks a face: rows and columns from the truncated start to the
    // truncated end, each cut at origin + i * cs + cs in float; a cell counts when the
    // footprint reaches past both of its cuts, so one that only touches an edge stays empty.
    const float ics = 1.0f / hf.cs;
    auto first = [&](float p, float origin, int count) {
        return std::clamp(static_cast<int>((p - origin) * ics), 0, count - 1);
    };
    auto cut = [&](float origin, int i) { return origin + static_cast<float>(i) * hf.cs + hf.cs; };
    const int z1 = first(maxZ_, hf.bmin[2], hf.height);
    float below = -INFINITY;
    for (int z = first(minZ_, hf.bmin[2], hf.height); z <= z1; ++z) {
        const float rowLow = below;
        below = cut(hf.bmin[2], z);
        float lo = 0, hi = 0;
        if (!(maxZ_ > rowLow && minZ_ < below) || !SpanOfBand(rowLow, below, lo, hi)) continue;
        const int x1 = first(hi, hf.bmin[0], hf.width);
        float left = -INFINITY;
        for (int x = first(lo, hf.bmin[0], hf.width); x <= x1; ++x) {
            const float cellLow = left;
            left = cut(hf.bmin[0], x);
            if (!(hi > cellLow && lo < left)) continue;
            if (!NavSpanAdder::Add(hf, x, z, static_cast<unsigned short>(smin),
                                   static_cast<unsigned short>(smax), area_, flagMergeThreshold)) {
                ctx.log(RC_LOG_ERROR, "rcAddSpan: Out of memory.");
                return false;
            }
        }
    }
    return true;
}

}  // namespace hw
