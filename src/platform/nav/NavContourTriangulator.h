#pragma once
#include <vector>

namespace hw {

// Cuts a region's outline into triangles by ear clipping, the shortest ear first, with
// Recast's rules: an ear's diagonal must lie inside the cone of its first corner and cross
// no edge of what is left; when no ear passes (an outline folded on itself, as where a hole
// is joined in by a bridge of zero width) the cone and crossing tests are loosened. Recast
// scans every vertex and every edge for each ear, quadratic in the outline's length; here
// the ears wait in a heap and the crossing test looks only at the edges in a grid of
// buckets round the diagonal. The ears are cut in the order Recast cuts them.
//
// Keeps its buffers from one outline to the next: one per thread.
class NavContourTriangulator {
public:
    // `verts`: `n` points of four ints each (x, y, z and flags, as in rcContour), wound as
    // Recast winds outlines. Appends the triangles (three indices into the outline each) to
    // `tris` and returns how many (n - 2); when the outline is too broken to finish, zero or
    // less: minus the number it did cut.
    int Triangulate(const int* verts, int n, std::vector<int>& tris);

private:
    struct Ear {
        int length;  // squared length of the diagonal
        int before;  // the vertex before the tip: Recast's choice among ears of equal length
        int tip;
        int stamp;
        bool operator>(const Ear& o) const {
            return length != o.length ? length > o.length : before > o.before;
        }
    };
    struct Bucketed {
        int edge;  // the edge from this vertex to the next one left
        int next;
    };

    const int* At(int v) const { return verts_ + v * 4; }
    int LengthSquared(int a, int b) const;
    bool InCone(int i, int j, bool loose) const;
    bool CrossesNoEdge(int i, int j, bool loose);
    bool Diagonal(int i, int j, bool loose) {
        return InCone(i, j, loose) && CrossesNoEdge(i, j, loose);
    }

    void Reset(const int* verts, int n);
    void Bucket(int edge);
    void SetEar(int tip);
    int PopEar();
    int LooseEar();
    void Cut(int tip, std::vector<int>& tris);

    const int* verts_ = nullptr;
    int count_ = 0;
    int left_ = 0;
    std::vector<int> next_, prev_, stamp_;
    std::vector<char> ear_, alive_;
    std::vector<Ear> heap_;
    // The grid of edge buckets over the outline's bounds; cells are 2^shift_ wide.
    int minX_ = 0, minZ_ = 0, shift_ = 0, cellsX_ = 0;
    std::vector<int> cellHead_;
    std::vector<Bucketed> bucketed_;
    std::vector<int> seen_;  // the last query that tested each edge
    int query_ = 0;
};

}  // namespace hw
