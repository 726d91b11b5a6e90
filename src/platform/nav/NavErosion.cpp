#include "platform/nav/NavErosion.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Recast.h"
#include "RecastAlloc.h"

namespace hw {

namespace {

constexpr unsigned char kFar = 0xff;

struct RecastFree {
    void operator()(void* p) const { rcFree(p); }
};

// Walks the field's spans with their column's offset to each neighbour column. It holds
// its own copies of the arrays, so that writing a distance (a byte, which may alias
// anything) does not make the compiler read them from the field again.
class Field {
public:
    explicit Field(const rcCompactHeightfield& chf)
        : cells_(chf.cells), spans_(chf.spans), step_{-1, chf.width, 1, -chf.width} {}

    // The span that span `s` of column `c` links to in `dir` (which it must link to).
    int Across(const rcCompactSpan& s, int c, int dir) const {
        return static_cast<int>(cells_[c + step_[dir]].index) + rcGetCon(s, dir);
    }
    int Step(int dir) const { return step_[dir]; }
    const rcCompactSpan& Span(int i) const { return spans_[i]; }

private:
    const rcCompactCell* cells_;
    const rcCompactSpan* spans_;
    const int step_[4];
};

// Spans at the edge of the walkable area start at 0, the rest far away.
void MarkEdges(const rcCompactHeightfield& chf, const Field& field, unsigned char* dist) {
    const int cells = chf.width * chf.height;
    for (int c = 0; c < cells; ++c) {
        const rcCompactCell& cell = chf.cells[c];
        for (int i = static_cast<int>(cell.index), end = static_cast<int>(cell.index + cell.count);
             i < end; ++i) {
            if (chf.areas[i] == RC_NULL_AREA) {
                dist[i] = 0;
                continue;
            }
            const rcCompactSpan& s = chf.spans[i];
            int walkable = 0;
            for (int dir = 0; dir < 4; ++dir)
                if (rcGetCon(s, dir) != RC_NOT_CONNECTED &&
                    chf.areas[field.Across(s, c, dir)] != RC_NULL_AREA)
                    ++walkable;
            dist[i] = walkable == 4 ? kFar : 0;
        }
    }
}

inline void Lower(unsigned char& d, unsigned char from, int cost) {
    const unsigned char nd = static_cast<unsigned char>(std::min(from + cost, 255));
    if (nd < d) d = nd;
}

// Span `i` of column `c` takes the distance of its neighbour in `straight` plus 2, and of
// the one beyond that neighbour in `turn` (a diagonal step) plus 3, when nearer.
void Sweep(const Field& field, unsigned char* dist, int c, int i, int straight, int turn) {
    const rcCompactSpan& s = field.Span(i);
    if (rcGetCon(s, straight) == RC_NOT_CONNECTED) return;
    const int a = field.Across(s, c, straight);
    Lower(dist[i], dist[a], 2);
    const rcCompactSpan& as = field.Span(a);
    if (rcGetCon(as, turn) != RC_NOT_CONNECTED)
        Lower(dist[i], dist[field.Across(as, c + field.Step(straight), turn)], 3);
}

// Forward from the west and south neighbours (and south-west, south-east beyond them),
// then back from the east and north ones, in Recast's order.
void Sweeps(const rcCompactHeightfield& chf, const Field& field, unsigned char* dist) {
    const int cells = chf.width * chf.height;
    for (int c = 0; c < cells; ++c) {
        const rcCompactCell& cell = chf.cells[c];
        for (int i = static_cast<int>(cell.index), end = static_cast<int>(cell.index + cell.count);
             i < end; ++i) {
            Sweep(field, dist, c, i, 0, 3);
            Sweep(field, dist, c, i, 3, 2);
        }
    }
    for (int c = cells - 1; c >= 0; --c) {
        const rcCompactCell& cell = chf.cells[c];
        for (int i = static_cast<int>(cell.index), end = static_cast<int>(cell.index + cell.count);
             i < end; ++i) {
            Sweep(field, dist, c, i, 2, 1);
            Sweep(field, dist, c, i, 1, 0);
        }
    }
}

// Where at most a threshold of 4 counts, the sweeps come down to one step: a span ends
// nearer than 4 only at the edge itself (0), one straight step from it (2) or one diagonal
// step (3), by the same links the sweeps follow; any longer way costs 4 or more.
void StepFromEdges(const rcCompactHeightfield& chf, const Field& field, unsigned char* dist) {
    const int cells = chf.width * chf.height;
    // Each straight step and the turn the sweeps take after it for the diagonal beyond.
    constexpr int kTurn[4] = {3, 0, 1, 2};
    for (int c = 0; c < cells; ++c) {
        const rcCompactCell& cell = chf.cells[c];
        for (int i = static_cast<int>(cell.index), end = static_cast<int>(cell.index + cell.count);
             i < end; ++i) {
            if (dist[i] == 0) continue;
            const rcCompactSpan& s = field.Span(i);
            unsigned char nearest = kFar;
            for (int dir = 0; dir < 4 && nearest > 2; ++dir) {
                if (rcGetCon(s, dir) == RC_NOT_CONNECTED) continue;
                const int a = field.Across(s, c, dir);
                if (dist[a] == 0) {
                    nearest = 2;
                    break;
                }
                const rcCompactSpan& as = field.Span(a);
                const int turn = kTurn[dir];
                if (rcGetCon(as, turn) != RC_NOT_CONNECTED &&
                    dist[field.Across(as, c + field.Step(dir), turn)] == 0)
                    nearest = 3;
            }
            dist[i] = nearest;
        }
    }
}

}  // namespace

bool NavErosion::Erode(rcContext& ctx, int radius, rcCompactHeightfield& chf) {
    std::unique_ptr<unsigned char, RecastFree> buffer(
        static_cast<unsigned char*>(rcAlloc(static_cast<size_t>(chf.spanCount), RC_ALLOC_TEMP)));
    if (!buffer) {
        ctx.log(RC_LOG_ERROR, "rcErodeWalkableArea: Out of memory 'dist' (%d).", chf.spanCount);
        return false;
    }
    unsigned char* dist = buffer.get();
    const Field field(chf);
    MarkEdges(chf, field, dist);

    const unsigned char threshold = static_cast<unsigned char>(radius * 2);
    if (threshold <= 4) {
        StepFromEdges(chf, field, dist);
    } else {
        Sweeps(chf, field, dist);
    }
    for (int i = 0; i < chf.spanCount; ++i)
        if (dist[i] < threshold) chf.areas[i] = RC_NULL_AREA;
    return true;
}

}  // namespace hw
