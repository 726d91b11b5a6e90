#include "platform/nav/NavCompactBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Recast.h"
#include "platform/nav/NavRecastMemory.h"

namespace hw {

namespace {

constexpr int kOpenSky = 0xffff;  // the ceiling above a column's top span
constexpr int kMaxLayers = RC_NOT_CONNECTED - 1;

// The solid spans of a tile as the filters see them: each span's floor (its top), the
// ceiling over it (the next span's bottom, or open sky) and its area, column after column.
struct ColumnSpan {
    unsigned short floor;
    unsigned short ceiling;
    unsigned char area;
};

struct Column {
    int first;  // its spans are [first, first + count)
    unsigned short count;
    unsigned short kept;    // how many of them stay walkable through the filters
    unsigned short lowest;  // the bottom of its first span, open sky when it has none
    unsigned short lowTop;  // the top of its first span
};

struct Columns {
    int width = 0;
    int height = 0;
    std::vector<Column> columns;
    std::vector<ColumnSpan> spans;
};

int CountSpans(const rcHeightfield& hf) {
    int n = 0;
    for (int c = 0; c < hf.width * hf.height; ++c)
        for (const rcSpan* s = hf.spans[c]; s; s = s->next) ++n;
    return n;
}

// Reads the span lists once, applying the low hanging obstacle filter on the way: a
// non-walkable span whose top is within climb of the walkable span's below it takes that
// span's area, but a span so lifted lifts none above it.
void ReadColumns(const rcHeightfield& hf, int walkableClimb, Columns& cols) {
    const int cells = hf.width * hf.height;
    cols.width = hf.width;
    cols.height = hf.height;
    cols.columns.resize(static_cast<size_t>(cells));
    cols.spans.resize(static_cast<size_t>(CountSpans(hf)));
    Column* column = cols.columns.data();
    ColumnSpan* out = cols.spans.data();
    int next = 0;
    for (int c = 0; c < cells; ++c) {
        const rcSpan* s = hf.spans[c];
        column[c] = {next, 0, 0, static_cast<unsigned short>(s ? s->smin : kOpenSky),
                     static_cast<unsigned short>(s ? s->smax : 0)};
        bool previousWalkable = false;
        unsigned char previousArea = RC_NULL_AREA;
        int previousTop = 0;
        for (; s; s = s->next) {
            unsigned char area = static_cast<unsigned char>(s->area);
            const bool walkable = area != RC_NULL_AREA;
            const int top = static_cast<int>(s->smax);
            if (!walkable && previousWalkable && std::abs(top - previousTop) <= walkableClimb)
                area = previousArea;
            previousWalkable = walkable;
            previousArea = area;
            previousTop = top;
            out[next++] = {static_cast<unsigned short>(top),
                           static_cast<unsigned short>(s->next ? s->next->smin : kOpenSky), area};
        }
        column[c].count = static_cast<unsigned short>(next - column[c].first);
    }
}

// Recast's ledge test: a drop of more than climb to some neighbour the agent fits into, or
// neighbours within climb that differ among themselves by more than climb (a steep slope).
bool IsLedge(const Columns& cols, int x, int y, int bot, int top, int walkableHeight,
             int walkableClimb) {
    int minh = kOpenSky;
    int asmin = bot, asmax = bot;
    for (int dir = 0; dir < 4; ++dir) {
        const int dx = x + rcGetDirOffsetX(dir);
        const int dy = y + rcGetDirOffsetY(dir);
        if (dx < 0 || dy < 0 || dx >= cols.width || dy >= cols.height) {
            minh = std::min(minh, -walkableClimb - bot);
            if (minh < -walkableClimb) return true;
            continue;
        }
        const Column& n = cols.columns[static_cast<size_t>(dx + dy * cols.width)];
        // The open space below the neighbour's first span.
        if (std::min(top, static_cast<int>(n.lowest)) - std::max(bot, -walkableClimb) >
            walkableHeight) {
            minh = std::min(minh, -walkableClimb - bot);
            if (minh < -walkableClimb) return true;
        }
        for (int k = n.first; k < n.first + n.count; ++k) {
            const ColumnSpan& ns = cols.spans[static_cast<size_t>(k)];
            const int nbot = ns.floor;
            if (std::min(top, static_cast<int>(ns.ceiling)) - std::max(bot, nbot) <= walkableHeight)
                continue;
            minh = std::min(minh, nbot - bot);
            if (minh < -walkableClimb) return true;
            if (std::abs(nbot - bot) <= walkableClimb) {
                asmin = std::min(asmin, nbot);
                asmax = std::max(asmax, nbot);
            }
        }
    }
    return asmax - asmin > walkableClimb;
}

// The ledge test where a lone span (open sky above) has four lone neighbours: the agent
// fits over each, so only the drop into the space below it, the step onto it and the
// spread of the steps count.
bool IsLedgeAmongLoneSpans(const Column* column, int w, int c, int bot, int walkableHeight,
                           int walkableClimb) {
    const int around[4] = {c - 1, c + w, c + 1, c - w};
    int asmin = bot, asmax = bot;
    bool ledge = false;
    for (int n : around) {
        const int nbot = column[n].lowTop;
        ledge |=
            (column[n].lowest - bot > walkableHeight && bot > 0) || nbot - bot < -walkableClimb;
        if (nbot - bot <= walkableClimb) {
            asmin = std::min(asmin, nbot);
            asmax = std::max(asmax, nbot);
        }
    }
    return ledge || asmax - asmin > walkableClimb;
}

bool LoneAmongLone(const Column* column, int w, int c) {
    return (column[c].count == 1) & (column[c - 1].count == 1) & (column[c + 1].count == 1) &
           (column[c - w].count == 1) & (column[c + w].count == 1);
}

// Where the walkable spans go: in column order, into arrays sized for every solid span.
struct Output {
    rcCompactCell* cells;
    rcCompactSpan* spans;
    unsigned char* areas;
    unsigned int count = 0;

    void Add(const ColumnSpan& span) {
        rcCompactSpan& s = spans[count];
        s.y = span.floor;
        s.reg = 0;
        s.con = 0;
        s.h = static_cast<unsigned int>(std::clamp(span.ceiling - span.floor, 0, 0xff));
        areas[count] = span.area;
        ++count;
    }
};

// The ledge and headroom filters, writing the spans that stay walkable; a column whose spans
// were all filtered out still records where it would start, as Recast's does.
void FilterSpans(Columns& cols, int walkableHeight, int walkableClimb, Output& out) {
    const int w = cols.width, h = cols.height;
    Column* column = cols.columns.data();
    ColumnSpan* spans = cols.spans.data();
    for (int y = 0; y < h; ++y) {
        const bool innerRow = y > 0 && y < h - 1;
        for (int x = 0; x < w; ++x) {
            const int c = x + y * w;
            Column& col = column[c];
            if (col.count == 0) continue;
            const unsigned int start = out.count;
            if (innerRow && x > 0 && x < w - 1 && LoneAmongLone(column, w, c)) {
                // Open sky above: headroom enough.
                ColumnSpan& span = spans[col.first];
                if (span.area != RC_NULL_AREA &&
                    !IsLedgeAmongLoneSpans(column, w, c, span.floor, walkableHeight, walkableClimb))
                    out.Add(span);
            } else {
                for (int i = col.first; i < col.first + col.count; ++i) {
                    ColumnSpan& span = spans[i];
                    if (span.area == RC_NULL_AREA) continue;
                    const int bot = span.floor, top = span.ceiling;
                    if (top - bot > walkableHeight &&
                        !IsLedge(cols, x, y, bot, top, walkableHeight, walkableClimb))
                        out.Add(span);
                }
            }
            col.kept = static_cast<unsigned short>(out.count - start);
            out.cells[c].index = start;
            out.cells[c].count = col.kept;
        }
    }
}

template <class T>
T* AllocZeroed(size_t count) {
    T* p = NavRecastArray<T>(count);
    if (p) std::memset(static_cast<void*>(p), 0, sizeof(T) * count);
    return p;
}

// The spans and areas are sized for every solid span: how many stay is known only once they
// are written.
bool AllocateField(rcContext& ctx, const rcHeightfield& hf, int capacity, int walkableHeight,
                   int walkableClimb, rcCompactHeightfield& chf) {
    const int w = hf.width, h = hf.height;
    chf.width = w;
    chf.height = h;
    chf.walkableHeight = walkableHeight;
    chf.walkableClimb = walkableClimb;
    chf.maxRegions = 0;
    rcVcopy(chf.bmin, hf.bmin);
    rcVcopy(chf.bmax, hf.bmax);
    chf.bmax[1] += static_cast<float>(walkableHeight) * hf.ch;
    chf.cs = hf.cs;
    chf.ch = hf.ch;
    chf.cells = AllocZeroed<rcCompactCell>(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (!chf.cells) {
        ctx.log(RC_LOG_ERROR, "rcBuildCompactHeightfield: Out of memory 'chf.cells' (%d)", w * h);
        return false;
    }
    chf.spans = NavRecastArray<rcCompactSpan>(static_cast<size_t>(capacity));
    if (!chf.spans) {
        ctx.log(RC_LOG_ERROR, "rcBuildCompactHeightfield: Out of memory 'chf.spans' (%d)",
                capacity);
        return false;
    }
    chf.areas = NavRecastArray<unsigned char>(static_cast<size_t>(capacity));
    if (!chf.areas) {
        ctx.log(RC_LOG_ERROR, "rcBuildCompactHeightfield: Out of memory 'chf.areas' (%d)",
                capacity);
        return false;
    }
    return true;
}

// What links read of the field, held apart from it so that writing a span's links cannot
// make the compiler read the settings and arrays again.
struct LinkField {
    const rcCompactCell* cells;
    const rcCompactSpan* spans;
    int walkableHeight;
    int walkableClimb;
};

// The first span of neighbour column `nc` that the agent can step to from a span from `sy`
// to `stop`: enough headroom over the overlap and within climb. Layers past what a link
// holds are skipped and reported through `tooHigh`.
int LinkTo(const LinkField& f, rcCompactCell nc, int sy, int stop, int& tooHigh) {
    const int first = static_cast<int>(nc.index), end = first + static_cast<int>(nc.count);
    if (end == first + 1) {  // most columns: one span
        const rcCompactSpan ns = f.spans[first];
        const int ny = ns.y;
        const int headroom = std::min(stop, ny + static_cast<int>(ns.h)) - std::max(sy, ny);
        return headroom >= f.walkableHeight && std::abs(ny - sy) <= f.walkableClimb
                   ? 0
                   : RC_NOT_CONNECTED;
    }
    for (int k = first; k < end; ++k) {
        const rcCompactSpan ns = f.spans[k];
        const int ny = ns.y;
        const int headroom = std::min(stop, ny + static_cast<int>(ns.h)) - std::max(sy, ny);
        if (headroom < f.walkableHeight || std::abs(ny - sy) > f.walkableClimb) continue;
        if (k - first > kMaxLayers) {
            tooHigh = std::max(tooHigh, k - first);
            continue;
        }
        return k - first;
    }
    return RC_NOT_CONNECTED;
}

// Links between lone spans under open sky, from what the filters read: both are 255 high
// in the compact field, so the headroom over the step is 255 less the step.
unsigned int LoneLinks(const Column* column, int w, int c, int walkableHeight, int walkableClimb) {
    const int around[4] = {c - 1, c + w, c + 1, c - w};
    const int y = column[c].lowTop;
    unsigned int con = 0;
    for (int dir = 0; dir < 4; ++dir) {
        const Column& n = column[around[dir]];
        const int step = std::abs(n.lowTop - y);
        const bool linked = n.kept == 1 && 0xff - step >= walkableHeight && step <= walkableClimb;
        con |= static_cast<unsigned int>(linked ? 0 : RC_NOT_CONNECTED) << (dir * 6);
    }
    return con;
}

// Each walkable span's links to the neighbour columns.
void LinkSpans(rcContext& ctx, const Columns& cols, rcCompactHeightfield& chf) {
    const int w = chf.width, h = chf.height;
    const LinkField f{chf.cells, chf.spans, chf.walkableHeight, chf.walkableClimb};
    const Column* column = cols.columns.data();
    rcCompactSpan* spans = chf.spans;
    int tooHigh = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int c = x + y * w;
            const rcCompactCell cell = f.cells[c];
            if (cell.count == 0) continue;
            if (x > 0 && y > 0 && x < w - 1 && y < h - 1 && LoneAmongLone(column, w, c)) {
                spans[cell.index].con = LoneLinks(column, w, c, f.walkableHeight, f.walkableClimb);
                continue;
            }
            for (unsigned int i = cell.index, end = i + cell.count; i < end; ++i) {
                const int sy = spans[i].y, stop = sy + static_cast<int>(spans[i].h);
                auto link = [&](bool inside, int n, int dir) {
                    const int layer =
                        inside ? LinkTo(f, f.cells[n], sy, stop, tooHigh) : RC_NOT_CONNECTED;
                    return static_cast<unsigned int>(layer) << (dir * 6);
                };
                spans[i].con = link(x > 0, c - 1, 0) | link(y < h - 1, c + w, 1) |
                               link(x < w - 1, c + 1, 2) | link(y > 0, c - w, 3);
            }
        }
    }
    if (tooHigh > kMaxLayers)
        ctx.log(RC_LOG_ERROR,
                "rcBuildCompactHeightfield: Heightfield has too many layers %d (max: %d)", tooHigh,
                kMaxLayers);
}

}  // namespace

bool NavCompactBuilder::Build(rcContext& ctx, const rcHeightfield& solid, int walkableHeight,
                              int walkableClimb, rcCompactHeightfield& chf) {
    Columns cols;
    ReadColumns(solid, walkableClimb, cols);
    if (!AllocateField(ctx, solid, static_cast<int>(cols.spans.size()), walkableHeight,
                       walkableClimb, chf))
        return false;
    Output out{chf.cells, chf.spans, chf.areas};
    FilterSpans(cols, walkableHeight, walkableClimb, out);
    chf.spanCount = static_cast<int>(out.count);
    LinkSpans(ctx, cols, chf);
    return true;
}

}  // namespace hw
