/*
 * Holds a triangle mesh that can lose vertices lying on straight edges, then hands it over as a
 * Recast polygon mesh. Add records each triangle with its corners; RemoveEdgeVertex finds the
 * triangles round a vertex through those records, has their outline cut afresh and swaps them only
 * if the ground covered is the same. Replaced triangles are just marked dead, so recorded indices
 * stay valid, and ToRecast leaves them out.
 */
#include "platform/nav/NavTriangleMesh.h"

#include <algorithm>
#include <cstring>

#include "Recast.h"
#include "platform/nav/NavContourTriangulator.h"
#include "platform/nav/NavRecastMemory.h"

namespace hw {

namespace {

template <class T>
T* CopyToRecast(const std::vector<T>& from) {
    T* to = NavRecastArray<T>(from.size());
    if (to && !from.empty()) std::memcpy(to, from.data(), sizeof(T) * from.size());
    return to;
}

}  // namespace

// Twice the signed area on the floor plane (negative for the outlines' winding).
long NavTriangleMesh::Area2(int a, int b, int c) const {
    const unsigned short* p = &verts_[static_cast<size_t>(a) * 3];
    const unsigned short* q = &verts_[static_cast<size_t>(b) * 3];
    const unsigned short* r = &verts_[static_cast<size_t>(c) * 3];
    return long(q[0] - p[0]) * (r[2] - p[2]) - long(r[0] - p[0]) * (q[2] - p[2]);
}

// touching_ is sized from verts_, so verts_ has to be declared first in the class.
NavTriangleMesh::NavTriangleMesh(std::vector<unsigned short> verts)
    : verts_(std::move(verts)), touching_(verts_.size() / 3) {}

void NavTriangleMesh::Add(int a, int b, int c, unsigned short reg, unsigned char area) {
    const int index = static_cast<int>(tris_.size());
    tris_.push_back({{a, b, c}, reg, area, true});
    for (int v : {a, b, c}) touching_[static_cast<size_t>(v)].push_back(index);
}

// The far edges of the triangles round `v`, joined end to end in their winding; false when
// they do not make one chain (or one ring) through distinct vertices.
bool NavTriangleMesh::Outline(int v, const std::vector<int>& fan, std::vector<int>& outline) const {
    std::vector<std::pair<int, int>> edges;
    for (int t : fan) {
        const int* c = tris_[static_cast<size_t>(t)].v;
        // The edge opposite `v`, kept in winding order: for v = 3 in triangle (7, 3, 9), k is 1
        // and the edge is 9 to 7.
        const int k = c[0] == v ? 0 : c[1] == v ? 1 : 2;
        edges.emplace_back(c[(k + 1) % 3], c[(k + 2) % 3]);
    }
    auto startsAt = [&](int p) {
        return std::find_if(edges.begin(), edges.end(), [p](auto& e) { return e.first == p; });
    };
    auto endsAt = [&](int p) {
        return std::any_of(edges.begin(), edges.end(), [p](auto& e) { return e.second == p; });
    };
    // A chain has to start at the vertex where no edge ends; in a ring there is none, and the
    // first edge's start serves.
    int start = edges.front().first;
    for (const auto& e : edges)
        if (!endsAt(e.first)) start = e.first;
    outline.assign(1, start);
    for (size_t used = 0; used < edges.size(); ++used) {
        auto next = startsAt(outline.back());
        if (next == edges.end()) return false;
        const int to = next->second;
        next->first = -1;  // used
        // Back at the start: a ring, valid only if it used up every edge, otherwise the fan has
        // separate pieces. The start isn't repeated in the outline.
        if (to == start) return used + 1 == edges.size();
        if (std::find(outline.begin(), outline.end(), to) != outline.end()) return false;
        outline.push_back(to);
    }
    return true;
}

// Every early return comes before the first change to the triangles, so a vertex that can't go
// leaves the mesh as it was.
void NavTriangleMesh::RemoveEdgeVertex(int v, NavContourTriangulator& triangulator) {
    std::vector<int> fan;
    for (int t : touching_[static_cast<size_t>(v)])
        if (tris_[static_cast<size_t>(t)].alive) fan.push_back(t);
    if (fan.size() < 2) return;
    // A reference into tris_, valid only until Add grows the vector.
    const Triangle& first = tris_[static_cast<size_t>(fan.front())];
    unsigned short reg = first.reg;
    for (int t : fan) {
        const Triangle& tri = tris_[static_cast<size_t>(t)];
        if (tri.area != first.area) return;
        // Once regions differ the merged triangles belong to no single one; differing areas, by
        // contrast, stop the removal above.
        if (tri.reg != reg) reg = RC_MULTIPLE_REGS;
    }
    std::vector<int> outline;
    if (!Outline(v, fan, outline) || outline.size() < 3) return;
    points_.clear();
    for (int p : outline) {
        const unsigned short* w = &verts_[static_cast<size_t>(p) * 3];
        points_.insert(points_.end(), {w[0], w[1], w[2], 0});
    }
    cut_.clear();
    if (triangulator.Triangulate(points_.data(), static_cast<int>(outline.size()), cut_) <= 0)
        return;
    // The new triangles must cover the old ones' ground exactly, or the vertex was a real
    // corner (not on a straight line between its neighbours on the edge) and stays.
    long before = 0, after = 0;
    // With v = (2,1) between (0,1) and (4,1) and the far corner at (2,3), the two old triangles
    // give -4 each and the new one -8, so v goes. With v at (2,0) they give -6 each, -12 against
    // -8, and v stays.
    for (int t : fan) {
        const int* v3 = tris_[static_cast<size_t>(t)].v;
        before += Area2(v3[0], v3[1], v3[2]);
    }
    for (size_t i = 0; i + 2 < cut_.size(); i += 3) {
        const long a =
            Area2(outline[static_cast<size_t>(cut_[i])], outline[static_cast<size_t>(cut_[i + 1])],
                  outline[static_cast<size_t>(cut_[i + 2])]);
        // A triangle turned over could cancel against another and still give a matching sum, so it
        // is refused by itself.
        if (a > 0) return;
        after += a;
    }
    if (after != before) return;
    // Copied out because Add below may reallocate tris_ and leave `first` dangling.
    const unsigned char area = first.area;
    for (int t : fan) tris_[static_cast<size_t>(t)].alive = false;
    for (size_t i = 0; i + 2 < cut_.size(); i += 3)
        Add(outline[static_cast<size_t>(cut_[i])], outline[static_cast<size_t>(cut_[i + 1])],
            outline[static_cast<size_t>(cut_[i + 2])], reg, area);
}

bool NavTriangleMesh::ToRecast(const rcContourSet& contours, rcPolyMesh& mesh) const {
    // Unused vertices dropped, the rest kept in order.
    std::vector<int> renumbered(verts_.size() / 3, -1);
    // Zero only marks a vertex as used; the loop below replaces it with the new number. If just 0
    // and 2 of three are used, they become 0 and 1, and vertex 1 stays -1.
    for (const Triangle& t : tris_)
        if (t.alive)
            for (int v : t.v) renumbered[static_cast<size_t>(v)] = 0;
    std::vector<unsigned short> verts;
    for (size_t v = 0; v < renumbered.size(); ++v) {
        if (renumbered[v] < 0) continue;
        renumbered[v] = static_cast<int>(verts.size() / 3);
        verts.insert(verts.end(), &verts_[v * 3], &verts_[v * 3] + 3);
    }
    std::vector<unsigned short> polys;
    std::vector<unsigned short> regs;
    std::vector<unsigned char> areas;
    for (const Triangle& t : tris_) {
        if (!t.alive) continue;
        for (int v : t.v)
            polys.push_back(static_cast<unsigned short>(renumbered[static_cast<size_t>(v)]));
        // Each polygon takes 2 * nvp entries: three corners, then three neighbour slots, which
        // start out as having no neighbour.
        polys.insert(polys.end(), 3, RC_MESH_NULL_IDX);
        regs.push_back(t.reg);
        areas.push_back(t.area);
    }
    const int count = static_cast<int>(regs.size());
    mesh.nverts = static_cast<int>(verts.size() / 3);
    mesh.npolys = mesh.maxpolys = count;
    mesh.nvp = 3;
    rcVcopy(mesh.bmin, contours.bmin);
    rcVcopy(mesh.bmax, contours.bmax);
    mesh.cs = contours.cs;
    mesh.ch = contours.ch;
    mesh.borderSize = contours.borderSize;
    mesh.maxEdgeError = contours.maxError;
    mesh.verts = CopyToRecast(verts);
    mesh.polys = CopyToRecast(polys);
    mesh.regs = CopyToRecast(regs);
    mesh.areas = CopyToRecast(areas);
    // Flags start at zero; NavTileBuilder::Package sets them from the areas.
    mesh.flags = CopyToRecast(std::vector<unsigned short>(static_cast<size_t>(count), 0));
    // On failure the arrays that were allocated stay in `mesh`, to be freed along with it.
    return mesh.verts && mesh.polys && mesh.regs && mesh.areas && mesh.flags;
}

}  // namespace hw
