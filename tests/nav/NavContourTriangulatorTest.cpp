#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/nav/NavContourTriangulator.h"

namespace hw {
namespace {

using Points = std::vector<std::pair<int, int>>;  // (x, z) in cells

// Outlines as the bake hands them over: x, y, z, flags per corner, clockwise seen from above
// with x right and z up (a convex corner turns right).
std::vector<int> Outline(const Points& points) {
    std::vector<int> v;
    for (auto [x, z] : points) v.insert(v.end(), {x, 0, z, 0});
    return v;
}

long Area2(const int* a, const int* b, const int* c) {
    return long(b[0] - a[0]) * (c[2] - a[2]) - long(c[0] - a[0]) * (b[2] - a[2]);
}

long OutlineArea2(const std::vector<int>& v) {
    const size_t n = v.size() / 4;
    long sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const int* a = &v[i * 4];
        const int* b = &v[(i + 1) % n * 4];
        sum += long(a[0]) * b[2] - long(b[0]) * a[2];
    }
    return sum;
}

// A square of `side` with a hole per entry of `holes` (lower corner, 2 cells wide), each
// joined in by a bridge of zero width from the outline's first corner, as the bake joins
// holes: in and out along the same segment.
Points SquareWithHoles(int side, const Points& holes) {
    Points p;
    for (auto [hx, hz] : holes) {
        p.push_back({0, 0});
        p.insert(p.end(), {{hx, hz}, {hx + 2, hz}, {hx + 2, hz + 2}, {hx, hz + 2}, {hx, hz}});
    }
    p.insert(p.end(), {{0, 0}, {0, side}, {side, side}, {side, 0}});
    return p;
}

// A comb: a spine along the bottom and `teeth` teeth a cell wide, a cell apart.
Points Comb(int teeth) {
    Points p{{0, 0}, {0, 10}};
    for (int t = 0; t < teeth; ++t) {
        const int x = 1 + 2 * t;
        p.insert(p.end(), {{x, 10}, {x, 2}, {x + 1, 2}, {x + 1, 10}});
    }
    p.insert(p.end(), {{2 * teeth + 1, 10}, {2 * teeth + 1, 0}});
    return p;
}

// Every other cell of each side, so that the sides are runs of collinear corners.
Points CollinearRuns(int w, int h) {
    Points p;
    for (int z = 0; z < h; ++z) p.push_back({0, z});
    for (int x = 0; x < w; ++x) p.push_back({x, h});
    for (int z = h; z > 0; --z) p.push_back({w, z});
    for (int x = w; x > 0; --x) p.push_back({x, 0});
    return p;
}

struct OutlineCase {
    std::string name;
    Points points;
};

std::vector<OutlineCase> OutlineCases() {
    return {
        {"square", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}},
        {"U shape", {{0, 0}, {0, 10}, {3, 10}, {3, 3}, {7, 3}, {7, 10}, {10, 10}, {10, 0}}},
        {"collinear runs", CollinearRuns(8, 5)},
        {"a hole joined by a bridge", SquareWithHoles(10, {{4, 4}})},
        // Bridges leave the corner in the order the outline turns round it.
        {"three holes joined through one corner", SquareWithHoles(20, {{12, 4}, {3, 3}, {6, 14}})},
        {"a hole joined by a slit of zero width",
         {{0, 0},
          {0, 10},
          {5, 10},
          {5, 6},
          {4, 6},
          {4, 4},
          {6, 4},
          {6, 6},
          {5, 6},
          {5, 10},
          {10, 10},
          {10, 0}}},
        {"two slits",
         {{0, 0}, {0, 10}, {3, 10}, {3, 4}, {3, 10}, {7, 10}, {7, 4}, {7, 10}, {10, 10}, {10, 0}}},
        // No ear passes the strict rules at the pinch: only the loose ones get through.
        {"two rooms touching at a corner",
         {{0, 0}, {0, 5}, {5, 5}, {5, 10}, {10, 10}, {10, 5}, {5, 5}, {5, 0}}},
        {"comb of 100 teeth", Comb(100)},
    };
}

// Recast's rules written the plain way: every vertex and every edge looked at for each ear.
// The accelerated triangulator must cut the same ears in the same order.
class PlainEarClipper {
public:
    explicit PlainEarClipper(const std::vector<int>& v) : v_(v) {}

    std::vector<int> Run() {
        std::vector<int> idx;
        for (int i = 0; i < int(v_.size() / 4); ++i) idx.push_back(i);
        std::vector<char> ear(idx.size());
        auto n = [&] { return int(idx.size()); };
        auto next = [&](int i) { return i + 1 < n() ? i + 1 : 0; };
        auto prev = [&](int i) { return i > 0 ? i - 1 : n() - 1; };
        auto p = [&](int i) { return &v_[size_t(idx[size_t(i)]) * 4]; };
        auto len = [&](int a, int b) {
            const int dx = p(b)[0] - p(a)[0], dz = p(b)[2] - p(a)[2];
            return dx * dx + dz * dz;
        };
        auto diagonal = [&](int i, int j, bool loose) {
            const int *pi = p(i), *pj = p(j), *after = p(next(i)), *before = p(prev(i));
            const bool cone = Area2(before, pi, after) <= 0
                                  ? (loose ? Area2(pi, pj, before) <= 0 && Area2(pj, pi, after) <= 0
                                           : Area2(pi, pj, before) < 0 && Area2(pj, pi, after) < 0)
                                  : !(Area2(pi, pj, after) <= 0 && Area2(pj, pi, before) <= 0);
            if (!cone) return false;
            for (int k = 0; k < n(); ++k) {
                const int k1 = next(k);
                if (k == i || k1 == i || k == j || k1 == j) continue;
                const int *a = p(k), *b = p(k1);
                auto same = [](const int* s, const int* t) { return s[0] == t[0] && s[2] == t[2]; };
                if (same(pi, a) || same(pj, a) || same(pi, b) || same(pj, b)) continue;
                if (Meet(pi, pj, a, b, loose)) return false;
            }
            return true;
        };
        for (int i = 0; i < n(); ++i) ear[size_t(next(i))] = diagonal(i, next(next(i)), false);
        std::vector<int> tris;
        while (n() > 3) {
            int best = -1, mini = -1;
            for (int i = 0; i < n(); ++i)
                if (ear[size_t(next(i))] && (best < 0 || len(i, next(next(i))) < best)) {
                    best = len(i, next(next(i)));
                    mini = i;
                }
            if (mini < 0)
                for (int i = 0; i < n(); ++i)
                    if (diagonal(i, next(next(i)), true) &&
                        (best < 0 || len(i, next(next(next(i)))) < best)) {
                        best = len(i, next(next(next(i))));
                        mini = i;
                    }
            if (mini < 0) return tris;
            const int tip = next(mini);
            tris.insert(tris.end(), {idx[size_t(mini)], idx[size_t(tip)], idx[size_t(next(tip))]});
            idx.erase(idx.begin() + tip);
            ear.erase(ear.begin() + tip);
            const int after = tip < n() ? tip : 0;
            const int before = prev(after);
            ear[size_t(before)] = diagonal(prev(before), after, false);
            ear[size_t(after)] = diagonal(before, next(after), false);
        }
        tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
        return tris;
    }

private:
    static bool Meet(const int* a, const int* b, const int* c, const int* d, bool loose) {
        auto between = [](const int* s, const int* t, const int* q) {
            if (Area2(s, t, q) != 0) return false;
            const int k = s[0] != t[0] ? 0 : 2;
            return (s[k] <= q[k] && q[k] <= t[k]) || (s[k] >= q[k] && q[k] >= t[k]);
        };
        const bool proper = Area2(a, b, c) != 0 && Area2(a, b, d) != 0 && Area2(c, d, a) != 0 &&
                            Area2(c, d, b) != 0 && ((Area2(a, b, c) < 0) != (Area2(a, b, d) < 0)) &&
                            ((Area2(c, d, a) < 0) != (Area2(c, d, b) < 0));
        if (loose || proper) return proper;
        return between(a, b, c) || between(a, b, d) || between(c, d, a) || between(c, d, b);
    }

    const std::vector<int>& v_;
};

// Each outline comes out as n - 2 triangles wound as the outline, none turned over, that
// together cover exactly its area; and the ears are Recast's.
TEST(NavContourTriangulator, CutsAwkwardOutlinesIntoTrianglesThatCoverThemExactly) {
    NavContourTriangulator triangulator;
    for (const OutlineCase& c : OutlineCases()) {
        const std::vector<int> v = Outline(c.points);
        const int n = int(c.points.size());
        std::vector<int> tris;
        ASSERT_EQ(triangulator.Triangulate(v.data(), n, tris), n - 2) << c.name;
        ASSERT_EQ(tris.size(), size_t(n - 2) * 3) << c.name;
        long area = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            for (size_t k = 0; k < 3; ++k)
                ASSERT_TRUE(tris[t + k] >= 0 && tris[t + k] < n) << c.name;
            const long a = Area2(&v[size_t(tris[t]) * 4], &v[size_t(tris[t + 1]) * 4],
                                 &v[size_t(tris[t + 2]) * 4]);
            EXPECT_LE(a, 0) << c.name << ": triangle " << t / 3 << " is turned over";
            area += a;
        }
        EXPECT_EQ(area, OutlineArea2(v)) << c.name;
        EXPECT_EQ(tris, PlainEarClipper(v).Run()) << c.name;
    }
}

// Outlines the contour simplification has made cross themselves: the triangulator does with
// them what Recast does, cutting what it can (and saying so when it cannot finish), and the
// next outline is unharmed.
TEST(NavContourTriangulator, CutsBrokenOutlinesAsRecastDoes) {
    const OutlineCase broken[] = {
        {"a bridge through its own hole",
         {{0, 0}, {8, 8}, {6, 8}, {6, 6}, {8, 6}, {8, 8}, {0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        // Rounded spikes, some crossing: late ears are long and meet earlier cuts.
        {"jagged star",
         {{68, 33}, {63, 33}, {43, 39}, {47, 30}, {49, 14}, {43, 13}, {39, 27}, {38, 25},
          {39, 32}, {36, 31}, {26, 12}, {35, 29}, {38, 38}, {25, 22}, {21, 20}, {27, 31},
          {16, 25}, {25, 32}, {13, 32}, {29, 41}, {17, 48}, {19, 51}, {27, 48}, {23, 61},
          {35, 47}, {37, 44}, {35, 56}, {32, 65}, {38, 59}, {45, 59}, {50, 67}, {49, 57},
          {44, 47}, {59, 60}, {48, 46}, {48, 44}, {53, 43}, {57, 41}}},
    };
    NavContourTriangulator triangulator;
    for (const OutlineCase& c : broken) {
        const std::vector<int> v = Outline(c.points);
        std::vector<int> tris;
        const int cut = triangulator.Triangulate(v.data(), int(c.points.size()), tris);
        EXPECT_EQ(tris.size(), size_t(cut < 0 ? -cut : cut) * 3) << c.name;
        EXPECT_EQ(tris, PlainEarClipper(v).Run()) << c.name;
    }
    std::vector<int> tris;
    const std::vector<int> bridge = Outline(broken[0].points);
    EXPECT_LT(triangulator.Triangulate(bridge.data(), 10, tris), 0);

    const std::vector<int> square = Outline({{0, 0}, {0, 4}, {4, 4}, {4, 0}});
    tris.clear();
    EXPECT_EQ(triangulator.Triangulate(square.data(), 4, tris), 2);
}

}  // namespace
}  // namespace hw
