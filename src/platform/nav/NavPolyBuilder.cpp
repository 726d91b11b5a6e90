#include "platform/nav/NavPolyBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Recast.h"
#include "platform/nav/NavContourTriangulator.h"
#include "platform/nav/NavPolyMerge.h"
#include "platform/nav/NavRecastMemory.h"
#include "platform/nav/NavTriangleMesh.h"

namespace hw {

namespace {

constexpr int kBuckets = 1 << 12;
constexpr int kMostVertices = RC_MESH_NULL_IDX;  // indices are 16 bits, the top one "none"

// One vertex for each cell corner: the same x and z within two cells of height, as Recast
// welds them (the newest such vertex when there are several).
class VertexWelder {
public:
    explicit VertexWelder(size_t capacity) : head_(kBuckets, -1) {
        verts_.reserve(capacity * 3);
        next_.reserve(capacity);
    }

    // The vertex's index, or -1 when there would be more than a mesh can index.
    int Weld(const int* v) {
        const int bucket = static_cast<int>((static_cast<unsigned>(v[0]) * 0x8da6b343u +
                                             static_cast<unsigned>(v[2]) * 0xcb1ab31fu) &
                                            (kBuckets - 1));
        for (int i = head_[static_cast<size_t>(bucket)]; i >= 0;
             i = next_[static_cast<size_t>(i)]) {
            const unsigned short* w = &verts_[static_cast<size_t>(i) * 3];
            if (w[0] == v[0] && std::abs(w[1] - v[1]) <= 2 && w[2] == v[2]) return i;
        }
        const int index = static_cast<int>(next_.size());
        if (index >= kMostVertices) return -1;
        for (int k = 0; k < 3; ++k) verts_.push_back(static_cast<unsigned short>(v[k]));
        next_.push_back(head_[static_cast<size_t>(bucket)]);
        head_[static_cast<size_t>(bucket)] = index;
        return index;
    }

    const std::vector<unsigned short>& verts() const { return verts_; }

private:
    std::vector<int> head_;
    std::vector<int> next_;
    std::vector<unsigned short> verts_;
};

// Each outline cut into triangles over the welded vertices: `tris` gets three corners, the
// region and the area per triangle, `edgeVerts` the corners Recast marks as only splitting a
// tile edge. False when the tile has more vertices than a mesh can index.
bool CutOutlines(rcContext& ctx, const rcContourSet& contours, NavContourTriangulator& triangulator,
                 VertexWelder& welder, std::vector<int>& tris, std::vector<int>& edgeVerts) {
    std::vector<int> local, welded;
    for (int c = 0; c < contours.nconts; ++c) {
        const rcContour& cont = contours.conts[c];
        if (cont.nverts < 3) continue;
        local.clear();
        if (triangulator.Triangulate(cont.verts, cont.nverts, local) <= 0)
            ctx.log(RC_LOG_WARNING, "polygon mesh: outline %d could not be fully triangulated", c);
        welded.resize(static_cast<size_t>(cont.nverts));
        for (int j = 0; j < cont.nverts; ++j) {
            const int w = welder.Weld(&cont.verts[j * 4]);
            if (w < 0) {
                ctx.log(RC_LOG_ERROR, "polygon mesh: too many vertices (more than %d)",
                        kMostVertices);
                return false;
            }
            welded[static_cast<size_t>(j)] = w;
            if (cont.verts[j * 4 + 3] & RC_BORDER_VERTEX) edgeVerts.push_back(w);
        }
        for (size_t t = 0; t + 2 < local.size(); t += 3) {
            const int a = welded[static_cast<size_t>(local[t])];
            const int b = welded[static_cast<size_t>(local[t + 1])];
            const int d = welded[static_cast<size_t>(local[t + 2])];
            if (a == b || a == d || b == d) continue;  // welded flat
            tris.insert(tris.end(), {a, b, d, cont.reg, cont.area});
        }
    }
    return true;
}

}  // namespace

bool NavPolyBuilder::Build(rcContext& ctx, const rcContourSet& contours, int maxVertsPerPoly,
                           rcPolyMesh& out) {
    thread_local NavContourTriangulator triangulator;
    size_t corners = 0;
    for (int i = 0; i < contours.nconts; ++i)
        corners += static_cast<size_t>(std::max(contours.conts[i].nverts, 0));
    VertexWelder welder(corners);
    std::vector<int> tris, edgeVerts;
    if (!CutOutlines(ctx, contours, triangulator, welder, tris, edgeVerts)) return false;
    NavTriangleMesh mesh(welder.verts());
    for (size_t t = 0; t < tris.size(); t += 5)
        mesh.Add(tris[t], tris[t + 1], tris[t + 2], static_cast<unsigned short>(tris[t + 3]),
                 static_cast<unsigned char>(tris[t + 4]));
    std::sort(edgeVerts.begin(), edgeVerts.end());
    edgeVerts.erase(std::unique(edgeVerts.begin(), edgeVerts.end()), edgeVerts.end());
    for (int v : edgeVerts) mesh.RemoveEdgeVertex(v, triangulator);

    std::unique_ptr<rcPolyMesh, NavFreer<rcFreePolyMesh>> triangles(rcAllocPolyMesh());
    if (!triangles || !mesh.ToRecast(contours, *triangles) ||
        !NavPolyMerge::Merge(*triangles, maxVertsPerPoly, contours.width, contours.height, out)) {
        ctx.log(RC_LOG_ERROR, "polygon mesh: out of memory");
        return false;
    }
    return true;
}

}  // namespace hw
