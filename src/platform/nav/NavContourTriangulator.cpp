/*
 * Works on a circular linked list of outline vertices that shrinks by one with each cut.
 * Triangulate has Reset fill the list and the edge grid, rates every vertex as an ear tip, then
 * takes and cuts one tip at a time until three vertices are left. The heap and the grid are not
 * tidied when a vertex goes: outdated entries are recognised on reading, through stamp_ and
 * alive_. Each cut must therefore relink the list before it files the new edge and rates the
 * neighbours again, as both steps read next_ and prev_.
 */
#include "platform/nav/NavContourTriangulator.h"

#include <algorithm>
#include <functional>

namespace hw {

namespace {

// Twice the signed area of a, b, c on the floor plane; negative when c lies left of a->b.
int Area2(const int* a, const int* b, const int* c) {
    return (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
}
bool Left(const int* a, const int* b, const int* c) {
    return Area2(a, b, c) < 0;
}
bool LeftOn(const int* a, const int* b, const int* c) {
    return Area2(a, b, c) <= 0;
}
bool Collinear(const int* a, const int* b, const int* c) {
    return Area2(a, b, c) == 0;
}
bool SamePlace(const int* a, const int* b) {
    return a[0] == b[0] && a[2] == b[2];
}

// a->b and c->d cross at a point inside both.
bool CrossProperly(const int* a, const int* b, const int* c, const int* d) {
    // A zero area makes Left false, which would pass for the other side below, so touching and
    // overlapping segments are ruled out first.
    if (Collinear(a, b, c) || Collinear(a, b, d) || Collinear(c, d, a) || Collinear(c, d, b))
        return false;
    // Each segment must have the other's ends on opposite sides: for (0,0)->(2,2) and (0,2)->(2,0)
    // the areas are 4 and -4, then -4 and 4, so they cross.
    return (Left(a, b, c) != Left(a, b, d)) && (Left(c, d, a) != Left(c, d, b));
}

// c lies on the segment a->b.
bool Between(const int* a, const int* b, const int* c) {
    if (!Collinear(a, b, c)) return false;
    // Compares along x unless the segment has a single x, where that comparison could not tell its
    // points apart.
    const int k = a[0] != b[0] ? 0 : 2;
    return (a[k] <= c[k] && c[k] <= b[k]) || (a[k] >= c[k] && c[k] >= b[k]);
}

// The strict test: an end resting on the other segment counts as a meeting too, as does an overlap
// along one line.
bool Touch(const int* a, const int* b, const int* c, const int* d) {
    return CrossProperly(a, b, c, d) || Between(a, b, c) || Between(a, b, d) || Between(c, d, a) ||
           Between(c, d, b);
}

// About this many edges to a grid cell.
constexpr int kEdgesPerCell = 2;

}  // namespace

int NavContourTriangulator::LengthSquared(int a, int b) const {
    const int dx = At(b)[0] - At(a)[0];
    const int dz = At(b)[2] - At(a)[2];
    return dx * dx + dz * dz;
}

// The diagonal i->j leaves i on the inner side of its corner.
bool NavContourTriangulator::InCone(int i, int j, bool loose) const {
    const int* pi = At(i);
    const int* pj = At(j);
    const int* after = At(next_[i]);
    const int* before = At(prev_[i]);
    // At a convex or straight corner the diagonal must pass strictly between the two edges; the
    // loose form also lets it run along one of them.
    if (LeftOn(before, pi, after)) {
        if (loose) return LeftOn(pi, pj, before) && LeftOn(pj, pi, after);
        return Left(pi, pj, before) && Left(pj, pi, after);
    }
    // At a reflex corner the test is turned round: j passes unless it lies in the wedge outside
    // the outline, borders included. `loose` changes nothing here.
    return !(LeftOn(pi, pj, after) && LeftOn(pj, pi, before));
}

// No edge left, other than those at i or j or at a point where they stand, meets i->j
// (loosely: crosses it properly).
bool NavContourTriangulator::CrossesNoEdge(int i, int j, bool loose) {
    const int* d0 = At(i);
    const int* d1 = At(j);
    // A new number for each query marks edges as tested without clearing seen_. An edge filed
    // under several cells is then tested once.
    ++query_;
    const int x0 = (std::min(d0[0], d1[0]) - minX_) >> shift_;
    const int x1 = (std::max(d0[0], d1[0]) - minX_) >> shift_;
    const int z0 = (std::min(d0[2], d1[2]) - minZ_) >> shift_;
    const int z1 = (std::max(d0[2], d1[2]) - minZ_) >> shift_;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            for (int b = cellHead_[static_cast<size_t>(z * cellsX_ + x)]; b >= 0;
                 b = bucketed_[static_cast<size_t>(b)].next) {
                const int k = bucketed_[static_cast<size_t>(b)].edge;
                if (!alive_[static_cast<size_t>(k)] || seen_[static_cast<size_t>(k)] == query_)
                    continue;
                seen_[static_cast<size_t>(k)] = query_;
                // The end is read from the list as it is now, not as it was when the edge was
                // filed. An entry made before a cut thus stands for the longer edge that replaced
                // it.
                const int k1 = next_[static_cast<size_t>(k)];
                if (k == i || k1 == i || k == j || k1 == j) continue;
                const int* p0 = At(k);
                const int* p1 = At(k1);
                // Vertices with different indices can share a place, as at the two ends of a
                // bridge to a hole; without this, Touch would reject every diagonal that starts
                // there.
                if (SamePlace(d0, p0) || SamePlace(d1, p0) || SamePlace(d0, p1) ||
                    SamePlace(d1, p1))
                    continue;
                if (loose ? CrossProperly(d0, d1, p0, p1) : Touch(d0, d1, p0, p1)) return false;
            }
    return true;
}

void NavContourTriangulator::Reset(const int* verts, int n) {
    // Only the pointer is kept, so the caller's array must stay in place until Triangulate
    // returns.
    verts_ = verts;
    count_ = left_ = n;
    next_.resize(static_cast<size_t>(n));
    prev_.resize(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v) {
        next_[static_cast<size_t>(v)] = v + 1 < n ? v + 1 : 0;
        prev_[static_cast<size_t>(v)] = v > 0 ? v - 1 : n - 1;
    }
    stamp_.assign(static_cast<size_t>(n), 0);
    ear_.assign(static_cast<size_t>(n), 0);
    alive_.assign(static_cast<size_t>(n), 1);
    seen_.assign(static_cast<size_t>(n), 0);
    query_ = 0;
    heap_.clear();

    int maxX = verts[0], maxZ = verts[2];
    minX_ = maxX;
    minZ_ = maxZ;
    for (int v = 1; v < n; ++v) {
        minX_ = std::min(minX_, At(v)[0]);
        maxX = std::max(maxX, At(v)[0]);
        minZ_ = std::min(minZ_, At(v)[2]);
        maxZ = std::max(maxZ, At(v)[2]);
    }
    const double area = double(maxX - minX_ + 1) * double(maxZ - minZ_ + 1);
    // Picks the smallest power of two whose square reaches the wanted cell area. Bounds of 100 by
    // 100 with 50 vertices want 10000 * 2 / 50 = 400, so shift_ becomes 5 (32 * 32 = 1024, while
    // 16 * 16 falls short) and the grid is 4 by 4.
    const double cellArea = area * kEdgesPerCell / n;
    shift_ = 0;
    while (shift_ < 30 && double(1 << shift_) * double(1 << shift_) < cellArea) ++shift_;
    cellsX_ = ((maxX - minX_) >> shift_) + 1;
    const int cellsZ = ((maxZ - minZ_) >> shift_) + 1;
    cellHead_.assign(static_cast<size_t>(cellsX_ * cellsZ), -1);
    bucketed_.clear();
    for (int v = 0; v < n; ++v) Bucket(v);
}

// Files the edge from `edge` to the next vertex left under every cell its bounds touch.
void NavContourTriangulator::Bucket(int edge) {
    const int* a = At(edge);
    const int* b = At(next_[static_cast<size_t>(edge)]);
    const int x0 = (std::min(a[0], b[0]) - minX_) >> shift_;
    const int x1 = (std::max(a[0], b[0]) - minX_) >> shift_;
    const int z0 = (std::min(a[2], b[2]) - minZ_) >> shift_;
    const int z1 = (std::max(a[2], b[2]) - minZ_) >> shift_;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            int& head = cellHead_[static_cast<size_t>(z * cellsX_ + x)];
            // The new entry goes to the front of the cell's list, linking to the old head; -1 ends
            // a list.
            bucketed_.push_back({edge, head});
            head = static_cast<int>(bucketed_.size()) - 1;
        }
}

void NavContourTriangulator::SetEar(int tip) {
    const int before = prev_[static_cast<size_t>(tip)];
    const int after = next_[static_cast<size_t>(tip)];
    const bool ear = Diagonal(before, after, false);
    ear_[static_cast<size_t>(tip)] = ear;
    // Raised even when the tip is no ear, so that whatever the heap still holds for it from
    // earlier ratings goes stale.
    const int stamp = ++stamp_[static_cast<size_t>(tip)];
    if (!ear) return;
    heap_.push_back({LengthSquared(before, after), before, tip, stamp});
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
}

// The tip of the shortest ear, or -1.
int NavContourTriangulator::PopEar() {
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
        const Ear e = heap_.back();
        heap_.pop_back();
        const size_t tip = static_cast<size_t>(e.tip);
        // Drops entries whose tip has been cut or rated again since; the newest rating has its own
        // entry if it is an ear.
        if (alive_[tip] && ear_[tip] && stamp_[tip] == e.stamp) return e.tip;
    }
    return -1;
}

// No ear passes: take the shortest that passes the loose tests, measured as Recast measures
// it (to the vertex past the ear), so that the same one is cut. -1 when none does.
int NavContourTriangulator::LooseEar() {
    int best = -1, bestTip = -1;
    for (int i = 0; i < count_; ++i) {
        if (!alive_[static_cast<size_t>(i)]) continue;
        const int tip = next_[static_cast<size_t>(i)];
        const int after = next_[static_cast<size_t>(tip)];
        if (!Diagonal(i, after, true)) continue;
        const int length = LengthSquared(i, next_[static_cast<size_t>(after)]);
        // Strictly shorter, so among equals the lowest i wins.
        if (best < 0 || length < best) {
            best = length;
            bestTip = tip;
        }
    }
    return bestTip;
}

void NavContourTriangulator::Cut(int tip, std::vector<int>& tris) {
    const int before = prev_[static_cast<size_t>(tip)];
    const int after = next_[static_cast<size_t>(tip)];
    tris.insert(tris.end(), {before, tip, after});
    // Must come before the SetEar calls below, whose crossing tests would otherwise still meet the
    // edge that leaves the tip.
    alive_[static_cast<size_t>(tip)] = 0;
    next_[static_cast<size_t>(before)] = after;
    prev_[static_cast<size_t>(after)] = before;
    --left_;
    // Three vertices are the last triangle, which Triangulate adds without asking for an ear.
    if (left_ <= 3) return;
    Bucket(before);
    // Only these two corners have new neighbours; the other tips keep the rating they have.
    SetEar(before);
    SetEar(after);
}

int NavContourTriangulator::Triangulate(const int* verts, int n, std::vector<int>& tris) {
    if (n < 3) return 0;
    Reset(verts, n);
    // Needs the complete grid from Reset, since each rating looks for crossings among all the
    // edges.
    for (int v = 0; v < n; ++v) SetEar(v);
    int cut = 0;
    while (left_ > 3) {
        int tip = PopEar();
        if (tip < 0) tip = LooseEar();
        // Triangles cut so far stay in `tris`. A failure at the first cut gives 0, the same as an
        // outline of fewer than three points.
        if (tip < 0) return -cut;
        Cut(tip, tris);
        ++cut;
    }
    // The last three, from the first left, as Recast appends them.
    int first = 0;
    while (!alive_[static_cast<size_t>(first)]) ++first;
    const int second = next_[static_cast<size_t>(first)];
    tris.insert(tris.end(), {first, second, next_[static_cast<size_t>(second)]});
    // An outline of 6 takes 3 cuts and the closing triangle, 4 in all.
    return cut + 1;
}

}  // namespace hw
