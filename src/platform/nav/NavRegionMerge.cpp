#include "platform/nav/NavRegionMerge.h"

#include <algorithm>

#include "Recast.h"

namespace hw {

namespace {

// Recast gives up on an outline after this many steps; so do we, for the same result.
constexpr int kMaxOutlineSteps = 40000;

}  // namespace

NavRegionMerge::NavRegionMerge(const rcCompactHeightfield& chf, std::vector<unsigned short>& reg,
                               const std::vector<Seed>& seeds, const std::vector<int>& stacked)
    : chf_(chf), reg_(reg), regions_(seeds.size()), members_(seeds.size()), seenBy_(seeds.size()) {
    for (size_t i = 0; i < regions_.size(); ++i) {
        Region& region = regions_[i];
        region.id = static_cast<unsigned short>(i);
        members_.Add(i, region.id);
        const Seed& seed = seeds[i];
        region.spanCount = seed.spanCount;
        if (i == 0 || seed.spanCount == 0) continue;
        region.area = chf.areas[seed.span];
        // Walked into one reused list, then copied at its size: fewer allocations.
        scratch_.clear();
        WalkOutline(seed.cell, seed.span, scratch_);
        region.neighbours.assign(scratch_.begin(), scratch_.end());
    }
    NoteFloors(stacked);
    for (size_t r = 0; r < regions_.size(); ++r) {
        const auto id = static_cast<unsigned short>(r);
        for (unsigned short n : regions_[r].neighbours)
            if (n < regions_.size()) seenBy_.Add(n, id);
        for (unsigned short f : regions_[r].floors) seenBy_.Add(f, id);
    }
}

// Regions stacked in one cell; a region over itself (a ramp winding back) is an overlap.
void NavRegionMerge::NoteFloors(const std::vector<int>& stacked) {
    for (int cell : stacked) {
        const rcCompactCell& c = chf_.cells[cell];
        for (unsigned i = c.index, end = c.index + c.count; i < end; ++i) {
            const unsigned short r = reg_[i];
            if (r == 0 || r >= regions_.size()) continue;
            Region& region = regions_[r];
            for (unsigned j = c.index; j < end; ++j) {
                const unsigned short other = reg_[j];
                if (j == i || other == 0 || other >= regions_.size()) continue;
                if (other == r) region.overlap = true;
                AddUnique(region.floors, other);
            }
        }
    }
}

// Follows the region's edge clockwise from the -x side of its first span (nothing of the
// region lies before that span, so that side is an edge), noting each region met across it
// once per stretch.
void NavRegionMerge::WalkOutline(int cell, unsigned i, std::vector<unsigned short>& out) const {
    // Locals throughout: the pushes would otherwise make the compiler reload the members.
    const rcCompactSpan* const spans = chf_.spans;
    const rcCompactCell* const cells = chf_.cells;
    const unsigned short* const reg = reg_.data();
    const int w = chf_.width;
    const int step[4] = {-1, w, 1, -w};  // the cell across each direction
    const unsigned start = i;
    const unsigned short own = reg[i];
    int dir = 0;
    unsigned next = 0;
    // The region across `dir` from span `i`, and that span in `next` when they are linked.
    auto across = [&]() -> unsigned short {
        const unsigned con = (spans[i].con >> (dir * 6)) & 0x3f;
        if (con == RC_NOT_CONNECTED) return 0;
        next = cells[cell + step[dir]].index + con;
        return reg[next];
    };
    unsigned short last = across();
    out.push_back(last);
    for (int n = 1; n < kMaxOutlineSteps; ++n) {
        const unsigned short r = across();
        if (r != own) {
            if (r != last) out.push_back(last = r);
            dir = (dir + 1) & 3;
        } else {
            cell += step[dir];
            i = next;
            dir = (dir + 3) & 3;
        }
        if (i == start && dir == 0) break;
    }
    RemoveRepeats(out);
}

bool NavRegionMerge::IsLive(unsigned short id) const {
    return id != 0 && (id & RC_BORDER_REG) == 0;
}

void NavRegionMerge::DropSmallIslands(int minArea) {
    std::vector<char> visited(regions_.size(), 0);
    std::vector<int> members;
    for (size_t i = 0; i < regions_.size(); ++i) {
        const Region& region = regions_[i];
        if (!IsLive(region.id) || region.spanCount == 0 || visited[i]) continue;
        bool touchesBorder = false;
        members.clear();
        members.push_back(static_cast<int>(i));
        visited[i] = 1;
        int area = 0;
        // The whole group is dropped or kept, so the order of the walk does not matter.
        for (size_t next = 0; next < members.size(); ++next) {
            const Region& r = regions_[static_cast<size_t>(members[next])];
            area += r.spanCount;
            for (unsigned short n : r.neighbours) {
                if (n & RC_BORDER_REG) {
                    touchesBorder = true;
                    continue;
                }
                if (visited[n] || !IsLive(regions_[n].id)) continue;
                visited[n] = 1;
                members.push_back(regions_[n].id);
            }
        }
        if (area >= minArea || touchesBorder) continue;
        for (int m : members) {
            regions_[static_cast<size_t>(m)].spanCount = 0;
            regions_[static_cast<size_t>(m)].id = 0;
        }
    }
}

void NavRegionMerge::MergeSmallRegions(int mergeArea) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (Region& region : regions_) {
            if (!IsLive(region.id) || region.overlap || region.spanCount == 0) continue;
            // Large regions stay, unless other regions enclose them all round.
            const bool facesOpen = std::find(region.neighbours.begin(), region.neighbours.end(),
                                             0) != region.neighbours.end();
            if (region.spanCount > mergeArea && facesOpen) continue;
            const unsigned short into = SmallestMergeable(region);
            if (into == region.id) continue;
            const unsigned short oldId = region.id;
            if (!Merge(regions_[into], region)) continue;
            Rename(oldId, into);
            merged = true;
        }
    }
}

unsigned short NavRegionMerge::SmallestMergeable(const Region& region) const {
    int smallest = 0xfffffff;
    unsigned short best = region.id;
    for (unsigned short n : region.neighbours) {
        if (n & RC_BORDER_REG) continue;
        const Region& other = regions_[n];
        if (!IsLive(other.id) || other.overlap) continue;
        if (other.spanCount < smallest && CanMerge(region, other) && CanMerge(other, region)) {
            smallest = other.spanCount;
            best = other.id;
        }
    }
    return best;
}

// Same area, meeting along one stretch of outline only, and not stacked over each other.
bool NavRegionMerge::CanMerge(const Region& a, const Region& b) {
    if (a.area != b.area) return false;
    if (std::count(a.neighbours.begin(), a.neighbours.end(), b.id) > 1) return false;
    return std::find(a.floors.begin(), a.floors.end(), b.id) == a.floors.end();
}

// Joins the two outlines where they meet: `into`'s neighbours after `from`, then `from`'s
// after `into`.
bool NavRegionMerge::Merge(Region& into, Region& from) {
    const std::vector<unsigned short>& a = into.neighbours;
    const std::vector<unsigned short>& b = from.neighbours;
    const auto atA = std::find(a.begin(), a.end(), from.id);
    const auto atB = std::find(b.begin(), b.end(), into.id);
    if (atA == a.end() || atB == b.end()) return false;
    const size_t insA = static_cast<size_t>(atA - a.begin());
    const size_t insB = static_cast<size_t>(atB - b.begin());
    std::vector<unsigned short>& joined = scratch_;
    joined.clear();
    joined.insert(joined.end(), a.begin() + static_cast<long>(insA) + 1, a.end());
    joined.insert(joined.end(), a.begin(), a.begin() + static_cast<long>(insA));
    joined.insert(joined.end(), b.begin() + static_cast<long>(insB) + 1, b.end());
    joined.insert(joined.end(), b.begin(), b.begin() + static_cast<long>(insB));
    RemoveRepeats(joined);
    into.neighbours.swap(joined);
    for (unsigned short f : from.floors) AddUnique(into.floors, f);

    const unsigned short intoId = into.id;
    for (unsigned short n : from.neighbours)
        if (n < regions_.size()) seenBy_.Add(n, intoId);
    for (unsigned short f : from.floors) seenBy_.Add(f, intoId);
    into.spanCount += from.spanCount;
    from.spanCount = 0;
    from.neighbours.clear();
    return true;
}

// Every region that lists the old id (or was merged under it) now names the new one. Only
// those that ever listed it are visited, where a scan of all regions per merge would cost
// the square of their count.
void NavRegionMerge::Rename(unsigned short oldId, unsigned short newId) {
    members_.ForEach(oldId, [&](unsigned short m) { regions_[m].id = newId; });
    members_.MoveTo(oldId, newId);
    seenBy_.ForEach(oldId, [&](unsigned short j) {
        Region& r = regions_[j];
        if (!IsLive(r.id)) return;
        bool changed = false;
        for (unsigned short& n : r.neighbours)
            if (n == oldId) n = newId, changed = true;
        for (unsigned short& f : r.floors)
            if (f == oldId) f = newId;
        if (changed) RemoveRepeats(r.neighbours);
    });
    seenBy_.MoveTo(oldId, newId);
}

unsigned short NavRegionMerge::MakeIdsConsecutive(rcCompactHeightfield& chf) {
    std::vector<unsigned short> renamed(regions_.size(), 0);
    std::vector<unsigned short> finalId(regions_.size(), 0);
    unsigned short next = 0;
    for (size_t i = 0; i < regions_.size(); ++i) {
        Region& region = regions_[i];
        if (!IsLive(region.id)) continue;
        unsigned short& to = renamed[region.id];
        if (!to) to = ++next;
        region.id = finalId[i] = to;
    }
    const unsigned short* const reg = reg_.data();
    const unsigned short* const ids = finalId.data();
    rcCompactSpan* const spans = chf.spans;
    for (int i = 0; i < chf.spanCount; ++i) {
        const unsigned short r = reg[i];
        spans[i].reg = (r & RC_BORDER_REG) ? r : ids[r];
    }
    return next;
}

// Collapses runs of one neighbour round the ring, the last and first included.
void NavRegionMerge::RemoveRepeats(std::vector<unsigned short>& ring) {
    ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
    if (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
}

void NavRegionMerge::AddUnique(std::vector<unsigned short>& list, unsigned short id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace hw
