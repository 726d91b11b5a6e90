/*
 * Merges triangles greedily into convex polygons, then packs the survivors into the output mesh
 * and links them. Merger indexes the triangles by edge and queues the pairs that may merge; Run
 * takes the best pair, Join folds one polygon into the other, and Offer queues the grown polygon
 * against its neighbours again. Queue entries are not removed when a polygon changes: they carry
 * version numbers, and stale ones are skipped when popped. Connect runs last, since neighbour
 * links need the polygons' final indices.
 */
#include "platform/nav/NavPolyMerge.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <queue>
#include <unordered_map>
#include <vector>

#include "DetourNavMesh.h"
#include "Recast.h"
#include "platform/nav/NavRecastMemory.h"

namespace hw {

namespace {

constexpr int kMaxVerts = DT_VERTS_PER_POLYGON;
constexpr unsigned short kNone = RC_MESH_NULL_IDX;

// A polygon being grown. Only the first `n` entries of `v` are set, and the slot stays in place
// after a merge so that indices held by edges and queue entries keep their meaning.
struct Poly {
    unsigned short v[kMaxVerts];
    int n = 0;
    // Goes up each time the polygon absorbs another, which outdates the candidates queued for its
    // earlier shape.
    int version = 0;
    bool alive = true;
    unsigned short reg = 0;
    unsigned char area = 0;
};

// The smaller index goes in the high half, so both directions of an edge give one key: (3, 7) and
// (7, 3) both become 0x00030007.
uint32_t EdgeKey(unsigned short a, unsigned short b) {
    return a < b ? (uint32_t(a) << 16) | b : (uint32_t(b) << 16) | a;
}

// The up to two polygons on each edge.
using EdgeMap = std::unordered_map<uint32_t, std::pair<int, int>>;

// The second slot stays -1 while the edge is open. A polygon already in the first slot is not
// entered twice, and a third polygon on the same edge is ignored.
void AddToEdge(EdgeMap& edges, uint32_t key, int poly) {
    auto [it, fresh] = edges.try_emplace(key, poly, -1);
    if (!fresh && it->second.first != poly && it->second.second < 0) it->second.second = poly;
}

// Twice the signed area of abc in the xz plane, height ignored. The test is strict, so three
// points in a line are no turn and a merge that would leave a straight corner is refused.
bool LeftTurn(const unsigned short* a, const unsigned short* b, const unsigned short* c) {
    return (int(b[0]) - int(a[0])) * (int(c[2]) - int(a[2])) -
               (int(c[0]) - int(a[0])) * (int(b[2]) - int(a[2])) <
           0;
}

// Squared length of the edge `a` and `b` share when their union is a convex polygon of at
// most `maxVerts`; -1 when they may not merge. `ea`/`eb` get the edge in each.
int MergeValue(const Poly& a, const Poly& b, const unsigned short* verts, int maxVerts, int& ea,
               int& eb) {
    // The two shared corners are counted once each: a triangle and a quad give 3 + 4 - 2 = 5.
    if (a.n + b.n - 2 > maxVerts) return -1;
    ea = eb = -1;
    // Polygons wound the same way run along a shared edge in opposite directions, so a's corner i
    // must equal b's corner j + 1 and the reverse.
    for (int i = 0; i < a.n && ea < 0; ++i)
        for (int j = 0; j < b.n; ++j)
            if (a.v[i] == b.v[(j + 1) % b.n] && a.v[(i + 1) % a.n] == b.v[j]) {
                ea = i;
                eb = j;
                break;
            }
    if (ea < 0) return -1;
    auto at = [&](unsigned short i) { return verts + i * 3; };
    // Only the two ends of the shared edge get a new angle. At each, the corner before it in one
    // polygon and the corner after it in the other must still make a left turn.
    if (!LeftTurn(at(a.v[(ea + a.n - 1) % a.n]), at(a.v[ea]), at(b.v[(eb + 2) % b.n])) ||
        !LeftTurn(at(b.v[(eb + b.n - 1) % b.n]), at(b.v[eb]), at(a.v[(ea + 2) % a.n])))
        return -1;
    const int dx = int(at(a.v[ea])[0]) - int(at(a.v[(ea + 1) % a.n])[0]);
    const int dz = int(at(a.v[ea])[2]) - int(at(a.v[(ea + 1) % a.n])[2]);
    return dx * dx + dz * dz;
}

struct Candidate {
    int value, a, b, versionA, versionB;
    // The priority queue pops the greatest element: the longest edge first, then the lower `a`,
    // then the lower `b`, so equal lengths resolve the same way on each run.
    bool operator<(const Candidate& o) const {
        if (value != o.value) return value < o.value;
        if (a != o.a) return a > o.a;
        return b > o.b;
    }
};

class Merger {
public:
    Merger(const rcPolyMesh& tris, int maxVerts) : tris_(tris), maxVerts_(maxVerts) {
        polys_.resize(static_cast<size_t>(tris.npolys));
        for (int i = 0; i < tris.npolys; ++i) {
            Poly& p = polys_[static_cast<size_t>(i)];
            const unsigned short* src = &tris.polys[i * 2 * tris.nvp];
            for (int k = 0; k < tris.nvp && src[k] != kNone; ++k) p.v[p.n++] = src[k];
            p.reg = tris.regs[i];
            p.area = tris.areas[i];
            for (int k = 0; k < p.n; ++k) AddToEdge(edges_, EdgeKey(p.v[k], p.v[(k + 1) % p.n]), i);
        }
        // Needs the complete edge map, hence a second loop. A pair is offered from both sides and
        // so queued twice; once the first copy is joined, the versions no longer match and the
        // other is skipped.
        for (int i = 0; i < tris.npolys; ++i) Offer(i);
    }

    std::vector<Poly>& Run() {
        while (!queue_.empty()) {
            const Candidate c = queue_.top();
            queue_.pop();
            Poly& a = polys_[static_cast<size_t>(c.a)];
            Poly& b = polys_[static_cast<size_t>(c.b)];
            if (!a.alive || !b.alive || a.version != c.versionA || b.version != c.versionB)
                continue;
            Join(c.a, c.b);
        }
        return polys_;
    }

private:
    // Queues the merges of polygon `i` with its neighbours in the same region.
    void Offer(int i) {
        const Poly& p = polys_[static_cast<size_t>(i)];
        for (int k = 0; k < p.n; ++k) {
            const auto& [first, second] = edges_.at(EdgeKey(p.v[k], p.v[(k + 1) % p.n]));
            const int other = first == i ? second : first;
            if (other < 0 || other == i) continue;
            const Poly& o = polys_[static_cast<size_t>(other)];
            if (!o.alive || o.reg != p.reg || o.area != p.area) continue;
            // Lower index first, so a pair is the same candidate whichever side offers it, and the
            // lower one survives the join.
            const int a = std::min(i, other), b = std::max(i, other);
            int ea = 0, eb = 0;
            const int value =
                MergeValue(polys_[static_cast<size_t>(a)], polys_[static_cast<size_t>(b)],
                           tris_.verts, maxVerts_, ea, eb);
            if (value > 0)
                queue_.push({value, a, b, polys_[static_cast<size_t>(a)].version,
                             polys_[static_cast<size_t>(b)].version});
        }
    }

    void Join(int ia, int ib) {
        Poly& a = polys_[static_cast<size_t>(ia)];
        Poly& b = polys_[static_cast<size_t>(ib)];
        int ea = 0, eb = 0;
        if (MergeValue(a, b, tris_.verts, maxVerts_, ea, eb) <= 0) return;
        // Must come before a's corners are overwritten, as the key is read from them. The loop
        // below then finds no entry for this edge and passes over it.
        edges_.erase(EdgeKey(a.v[ea], a.v[(ea + 1) % a.n]));
        for (int k = 0; k < b.n; ++k) {
            auto found = edges_.find(EdgeKey(b.v[k], b.v[(k + 1) % b.n]));
            if (found == edges_.end()) continue;
            if (found->second.first == ib) found->second.first = ia;
            if (found->second.second == ib) found->second.second = ia;
        }
        // Round a from after the shared edge, then round b the same way.
        unsigned short merged[kMaxVerts];
        int n = 0;
        // Each run leaves out its last corner, which the other run starts with. With a = 1 2 3 and
        // b = 3 2 4 sharing edge 2-3, a gives 3 1, b gives 2 4, and the result is 3 1 2 4.
        for (int i = 0; i < a.n - 1; ++i) merged[n++] = a.v[(ea + 1 + i) % a.n];
        for (int i = 0; i < b.n - 1; ++i) merged[n++] = b.v[(eb + 1 + i) % b.n];
        std::copy(merged, merged + n, a.v);
        a.n = n;
        ++a.version;
        b.alive = false;
        Offer(ia);
    }

    const rcPolyMesh& tris_;
    int maxVerts_;
    std::vector<Poly> polys_;
    EdgeMap edges_;
    std::priority_queue<Candidate> queue_;
};

// Neighbours across shared edges, and the side of the tile for the open edges that lie on
// its boundary (Detour links those to the next tile), as rcBuildPolyMesh marks them.
void Connect(rcPolyMesh& mesh, int width, int height) {
    const int nvp = mesh.nvp;
    EdgeMap edges;
    auto count = [&](int i) {
        int n = 0;
        while (n < nvp && mesh.polys[i * 2 * nvp + n] != kNone) ++n;
        return n;
    };
    for (int i = 0; i < mesh.npolys; ++i) {
        const unsigned short* p = &mesh.polys[i * 2 * nvp];
        const int n = count(i);
        for (int k = 0; k < n; ++k) AddToEdge(edges, EdgeKey(p[k], p[(k + 1) % n]), i);
    }
    for (int i = 0; i < mesh.npolys; ++i) {
        unsigned short* p = &mesh.polys[i * 2 * nvp];
        const int n = count(i);
        for (int k = 0; k < n; ++k) {
            const auto& [first, second] = edges.at(EdgeKey(p[k], p[(k + 1) % n]));
            const int other = first == i ? second : first;
            if (other >= 0 && other != i) {
                p[nvp + k] = static_cast<unsigned short>(other);
                continue;
            }
            // Without a border the open edges stay plain walls, with no tile side marked.
            if (mesh.borderSize <= 0) continue;
            const unsigned short* va = &mesh.verts[p[k] * 3];
            const unsigned short* vb = &mesh.verts[p[(k + 1) % n] * 3];
            if (va[0] == 0 && vb[0] == 0)
                p[nvp + k] = 0x8000 | 0;
            else if (va[2] == height && vb[2] == height)
                p[nvp + k] = 0x8000 | 1;
            else if (va[0] == width && vb[0] == width)
                p[nvp + k] = 0x8000 | 2;
            else if (va[2] == 0 && vb[2] == 0)
                p[nvp + k] = 0x8000 | 3;
        }
    }
}

}  // namespace

bool NavPolyMerge::Merge(const rcPolyMesh& triangles, int maxVerts, int gridWidth, int gridHeight,
                         rcPolyMesh& out) {
    // The upper limit keeps merged polygons within Poly's fixed array: a request for 12 is treated
    // as kMaxVerts.
    maxVerts = std::clamp(maxVerts, 3, kMaxVerts);
    Merger merger(triangles, maxVerts);
    const std::vector<Poly>& polys = merger.Run();
    const int count = static_cast<int>(
        std::count_if(polys.begin(), polys.end(), [](const Poly& p) { return p.alive; }));

    out.nverts = triangles.nverts;
    out.npolys = out.maxpolys = count;
    out.nvp = maxVerts;
    rcVcopy(out.bmin, triangles.bmin);
    rcVcopy(out.bmax, triangles.bmax);
    out.cs = triangles.cs;
    out.ch = triangles.ch;
    out.borderSize = triangles.borderSize;
    out.maxEdgeError = triangles.maxEdgeError;
    out.verts = NavRecastArray<unsigned short>(static_cast<size_t>(triangles.nverts) * 3);
    out.polys = NavRecastArray<unsigned short>(static_cast<size_t>(count) * 2 * maxVerts);
    out.regs = NavRecastArray<unsigned short>(static_cast<size_t>(count));
    out.flags = NavRecastArray<unsigned short>(static_cast<size_t>(count));
    out.areas = NavRecastArray<unsigned char>(static_cast<size_t>(count));
    // Arrays that were obtained already hang on `out`, so freeing the mesh releases them after a
    // failure too.
    if (!out.verts || !out.polys || !out.regs || !out.flags || !out.areas) return false;
    std::memcpy(out.verts, triangles.verts, sizeof(unsigned short) * 3 * triangles.nverts);
    // All bits set is RC_MESH_NULL_IDX in each entry: it ends the corner list of a polygon with
    // fewer than `maxVerts` corners, which Connect counts by, and means "no neighbour" in the
    // second half.
    std::memset(out.polys, 0xff, sizeof(unsigned short) * 2 * maxVerts * count);
    std::memset(out.flags, 0, sizeof(unsigned short) * count);
    // Absorbed polygons are left out, so indices shift: if 1 was absorbed by 0, polygon 2 becomes
    // 1. The merger's edge map still has the old numbers, so Connect builds its own.
    int next = 0;
    for (const Poly& p : polys) {
        if (!p.alive) continue;
        std::copy(p.v, p.v + p.n, &out.polys[next * 2 * maxVerts]);
        out.regs[next] = p.reg;
        out.areas[next] = p.area;
        ++next;
    }
    Connect(out, gridWidth, gridHeight);
    return true;
}

}  // namespace hw
