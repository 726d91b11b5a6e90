#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GeneratedLevel.h"
#include "NavFixtures.h"
#include "NavHouse.h"
#include "Recast.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavCompactBuilder.h"
#include "platform/nav/NavErosion.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSolidBox.h"
#include "platform/nav/NavSpanAdder.h"
#include "platform/nav/NavTileBuilder.h"

namespace hw {
namespace {

using test::AddFloor;
using Solid = std::unique_ptr<rcHeightfield, NavFreer<rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, NavFreer<rcFreeCompactHeightfield>>;

// What Recast's filters did on a fixture, to show that its cases are really met.
struct FilterCounts {
    int lifted = 0;   // non-walkable spans made walkable just above a walkable one
    int ledges = 0;   // walkable spans dropped as ledges or steep
    int lowRoof = 0;  // walkable spans dropped for too little headroom
    int eroded = 0;   // walkable spans taken by the agent's radius
    int tooHigh = 0;  // tiles whose columns hold more layers than a link reaches
};

int WalkableSpans(const rcHeightfield& hf) {
    int n = 0;
    for (int c = 0; c < hf.width * hf.height; ++c)
        for (const rcSpan* s = hf.spans[c]; s; s = s->next) n += s->area != RC_NULL_AREA;
    return n;
}

int WalkableSpans(const rcCompactHeightfield& chf) {
    int n = 0;
    for (int i = 0; i < chf.spanCount; ++i) n += chf.areas[i] != RC_NULL_AREA;
    return n;
}

// Recast's passes as the bake ran them before ours, counting what each filter changed.
Compact RecastCompact(rcContext& ctx, rcHeightfield& hf, const rcConfig& cfg,
                      FilterCounts& counts) {
    const int before = WalkableSpans(hf);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, hf);
    const int lifted = WalkableSpans(hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, hf);
    const int noLedges = WalkableSpans(hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, hf);
    counts.lifted += lifted - before;
    counts.ledges += lifted - noLedges;
    counts.lowRoof += noLedges - WalkableSpans(hf);
    Compact chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, hf, *chf))
        return nullptr;
    return chf;
}

// Keeps what Recast logs: the one error a tall column gives.
class LoggingContext : public rcContext {
public:
    LoggingContext() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) errors += std::string(msg, static_cast<size_t>(len)) + "\n";
    }
};

// The first difference between two compact heightfields, cell by cell, or "" when equal.
std::string Difference(const rcCompactHeightfield& a, const rcCompactHeightfield& b) {
    char why[200];
    if (a.width != b.width || a.height != b.height || a.spanCount != b.spanCount ||
        a.walkableHeight != b.walkableHeight || a.walkableClimb != b.walkableClimb ||
        a.borderSize != b.borderSize || a.maxRegions != b.maxRegions || a.cs != b.cs ||
        a.ch != b.ch || a.dist || b.dist) {
        std::snprintf(why, sizeof why, "header: %dx%d, %d spans against %dx%d, %d spans", a.width,
                      a.height, a.spanCount, b.width, b.height, b.spanCount);
        return why;
    }
    for (int k = 0; k < 3; ++k)
        if (a.bmin[k] != b.bmin[k] || a.bmax[k] != b.bmax[k]) return "bounds";
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const rcCompactCell& ca = a.cells[x + y * a.width];
            const rcCompactCell& cb = b.cells[x + y * a.width];
            if (ca.index != cb.index || ca.count != cb.count) {
                std::snprintf(why, sizeof why, "cell %d,%d: index %d count %d against %d %d", x, y,
                              int(ca.index), int(ca.count), int(cb.index), int(cb.count));
                return why;
            }
            for (int i = int(ca.index); i < int(ca.index + ca.count); ++i) {
                const rcCompactSpan& sa = a.spans[i];
                const rcCompactSpan& sb = b.spans[i];
                if (sa.y != sb.y || sa.h != sb.h || sa.con != sb.con || sa.reg != sb.reg ||
                    a.areas[i] != b.areas[i]) {
                    std::snprintf(why, sizeof why,
                                  "cell %d,%d span %d: y %d h %d links %06x area %d against "
                                  "y %d h %d links %06x area %d",
                                  x, y, i, int(sa.y), int(sa.h), unsigned(sa.con), int(a.areas[i]),
                                  int(sb.y), int(sb.h), unsigned(sb.con), int(b.areas[i]));
                    return why;
                }
            }
        }
    }
    return {};
}

// Every tile of `geometry`: its solid heightfield as the bake fills it, then our compact
// heightfield and erosion against Recast's on the same heightfield.
FilterCounts ExpectSameCellsAsRecast(const NavGeometry& geometry, const NavBakeSettings& settings,
                                     int tileCells, const std::string& name,
                                     const std::function<bool(int, int)>& onlyTile = {}) {
    float bmin[3], bmax[3];
    geometry.Bounds(bmin, bmax);
    const NavTileBuilder builder(geometry, settings, bmin, bmax, tileCells);
    FilterCounts counts;
    for (int tz = 0; tz < builder.tilesZ(); ++tz) {
        for (int tx = 0; tx < builder.tilesX(); ++tx) {
            if (onlyTile && !onlyTile(tx, tz)) continue;
            const std::string where =
                name + ", tile " + std::to_string(tx) + "," + std::to_string(tz);
            const rcConfig cfg = builder.TileConfig(tx, tz);
            LoggingContext ctx;
            Solid hf(rcAllocHeightfield());
            EXPECT_TRUE(hf &&
                        rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                            cfg.cs, cfg.ch) &&
                        builder.FillSolid(ctx, cfg, tx, tz, *hf))
                << where;
            if (!hf) return counts;

            Compact ours(rcAllocCompactHeightfield());
            LoggingContext ourCtx;
            EXPECT_TRUE(ours && NavCompactBuilder::Build(ourCtx, *hf, cfg.walkableHeight,
                                                         cfg.walkableClimb, *ours))
                << where;
            Compact theirs = RecastCompact(ctx, *hf, cfg, counts);
            EXPECT_TRUE(theirs) << where;
            if (!ours || !theirs) return counts;
            EXPECT_EQ(Difference(*ours, *theirs), "") << where << ": compact heightfield";
            EXPECT_EQ(ourCtx.errors, ctx.errors) << where;
            counts.tooHigh += !ctx.errors.empty();

            const int walkable = WalkableSpans(*theirs);
            EXPECT_TRUE(NavErosion::Erode(ourCtx, cfg.walkableRadius, *ours)) << where;
            EXPECT_TRUE(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *theirs)) << where;
            EXPECT_EQ(Difference(*ours, *theirs), "") << where << ": eroded";
            counts.eroded += walkable - WalkableSpans(*theirs);
        }
    }
    return counts;
}

// A box turned about x, its top a slope of `degrees`.
void AddRamp(NavGeometry& g, Vector3 centre, Vector3 half, float degrees) {
    g.AddBox(centre, half, Quaternion::Euler(degrees, 0, 0));
}

// A vertical quad made of loose faces (no box record), so it stays a thin wall of spans.
void AddPanel(NavGeometry& g, float x0, float x1, float z, float bottom, float top) {
    const std::vector<Vector3> v = {{x0, bottom, z}, {x1, bottom, z}, {x1, top, z}, {x0, top, z}};
    g.AddTriangles(v, std::vector<int>{0, 1, 2, 0, 2, 3});
}

NavGeometry StairsAndSlopes() {
    NavGeometry g;
    AddFloor(g, -6, 6, -6, 6);
    for (int i = 0; i < 6; ++i) {
        const float top = 0.17f * static_cast<float>(i + 1);
        g.AddBox({-4.0f + 0.28f * static_cast<float>(i), top / 2, -3}, {0.14f, top / 2, 1});
    }
    AddRamp(g, {1.5f, 0.3f, -3}, {1, 0.1f, 2}, 20);        // walkable
    AddRamp(g, {4.0f, 0.6f, -3}, {0.8f, 0.1f, 1.5f}, 52);  // too steep
    // A slope of loose triangles, wound down.
    const std::vector<Vector3> v = {{-5, 0, 2}, {-2, 1.2f, 2}, {-2, 1.2f, 5}, {-5, 0, 5}};
    g.AddTriangles(v, std::vector<int>{0, 2, 1, 0, 3, 2});
    return g;
}

NavGeometry Ledges() {
    NavGeometry g;
    AddFloor(g, -6, 6, -6, 6);
    AddFloor(g, -4, 0, -4, 0, 1.0f);      // a platform to fall from
    AddFloor(g, 1, 3.3f, 1, 3.3f, 0.3f);  // a step within climb
    AddFloor(g, 2, 5, -5, -2, 0.55f);     // a step just beyond it
    // A floating shelf: open air below it all round.
    g.AddBox({-3, 2.5f, 3}, {1.2f, 0.05f, 1.2f});
    return g;
}

NavGeometry LowCeilings() {
    NavGeometry g;
    AddFloor(g, -6, 6, -6, 6);
    g.AddBox({-2, 1.3f, 0}, {2, 0.1f, 2});         // a slab the agent cannot stand under
    g.AddBox({2.5f, 1.95f, 2}, {1.5f, 0.05f, 1});  // one that just clears it
    g.AddBox({3, 0.75f, -3}, {1, 0.05f, 0.6f}, Quaternion::Euler(0, 30, 0));  // a table
    // Thin walls of loose faces hanging a little above the floor: the spans they make sit
    // within climb over the floor's.
    AddPanel(g, -5, -1, 4.05f, 0.1f, 0.3f);
    AddPanel(g, 1, 5, -5.03f, 0.2f, 0.3f);
    return g;
}

NavGeometry OverlappingBoxes() {
    NavGeometry g;
    AddFloor(g, -6, 6, -6, 6);
    g.AddBox({0, 0.5f, 0}, {1, 0.5f, 1});
    g.AddBox({0.7f, 0.3f, 0.9f}, {0.8f, 0.3f, 0.6f}, Quaternion::Euler(0, 20, 0));
    g.AddBox({0.2f, 0.9f, -0.2f}, {0.4f, 0.4f, 0.4f}, Quaternion::Euler(0, 45, 0));
    g.AddBox({-3, 0.2f, 3}, {1.5f, 0.2f, 1.5f});
    g.AddBox({-3, 0.25f, 3}, {0.5f, 0.25f, 0.5f});  // inside the last, a little taller
    g.AddBox({3, 1.0f, -3}, {0.6f, 1.0f, 0.6f});
    g.AddBox({3.4f, 0.5f, -3.4f}, {0.6f, 0.5f, 0.6f});
    g.AddBox({-3, 0.4f, -3}, {1, 0.4f, 0.2f}, Quaternion::Euler(10, 0, 5));  // tilted: faces
    return g;
}

// Seventy floors, each with headroom, over one spot: more layers than a link can name.
NavGeometry Tower() {
    NavGeometry g;
    AddFloor(g, -3, 3, -3, 3);
    for (int i = 1; i <= 70; ++i)
        AddFloor(g, -0.5f, 0.5f, -0.5f, 0.5f, 2.5f * static_cast<float>(i));
    return g;
}

NavGeometry Clutter(uint32_t seed) {
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
    };
    NavGeometry g;
    AddFloor(g, -8, 8, -8, 8);
    for (int i = 0; i < 60; ++i) {
        const Vector3 half{rnd(0.1f, 1.2f), rnd(0.05f, 1.0f), rnd(0.1f, 1.2f)};
        const Vector3 centre{rnd(-7, 7), rnd(-0.2f, 1.5f) + half.y, rnd(-7, 7)};
        const float tilt = rnd(0, 1) < 0.2f ? rnd(-40, 40) : 0;
        g.AddBox(centre, half, Quaternion::Euler(tilt, rnd(0, 1) < 0.5f ? 0 : rnd(0, 90), 0));
    }
    return g;
}

NavBakeSettings GeneratedLevelSettings() {
    NavBakeSettings s;
    s.cellSize = 0.2f;
    s.partition = NavPartition::Monotone;
    s.detailSampleDistance = 0;
    return s;
}

// Each fixture's tiles, our compact heightfield and erosion against Recast's, and the proof
// that the fixture meets the case it is named for.
TEST(NavCellPasses, GiveRecastsCellsLinksAndErosion) {
    NavBakeSettings coarse;
    coarse.cellSize = 0.2f;
    coarse.cellHeight = 0.1f;
    coarse.agentRadius = 0.45f;
    NavBakeSettings thin;
    thin.agentRadius = 0;
    NavBakeSettings oneCell;  // the agent's radius one cell
    oneCell.agentRadius = 0.1f;
    struct Case {
        const char* name;
        NavGeometry geometry;
        NavBakeSettings settings;
        int tileCells;
        int FilterCounts::*shows;
    };
    const Case cases[] = {
        {"the navigation test house", ::bench::House().geometry, {}, 128, &FilterCounts::eroded},
        {"stairs and slopes", StairsAndSlopes(), {}, 48, &FilterCounts::ledges},
        {"stairs and slopes, coarse cells", StairsAndSlopes(), coarse, 32, &FilterCounts::ledges},
        {"ledges", Ledges(), {}, 40, &FilterCounts::ledges},
        {"ledges, a thin agent", Ledges(), oneCell, 40, &FilterCounts::eroded},
        {"low ceilings", LowCeilings(), {}, 40, &FilterCounts::lowRoof},
        {"things hanging just above the floor", LowCeilings(), {}, 40, &FilterCounts::lifted},
        {"overlapping boxes", OverlappingBoxes(), {}, 40, &FilterCounts::ledges},
        {"overlapping boxes, no radius", OverlappingBoxes(), thin, 64, &FilterCounts::lowRoof},
        {"a tower of seventy floors", Tower(), {}, 32, &FilterCounts::tooHigh},
        {"clutter 1", Clutter(1), {}, 64, &FilterCounts::ledges},
        {"clutter 2, coarse cells", Clutter(2), coarse, 24, &FilterCounts::ledges},
        {"clutter 3, the generated level's cells", Clutter(3), GeneratedLevelSettings(), 32,
         &FilterCounts::ledges},
    };
    for (const Case& c : cases) {
        const FilterCounts counts =
            ExpectSameCellsAsRecast(c.geometry, c.settings, c.tileCells, c.name);
        EXPECT_GT(counts.*c.shows, 0) << c.name << ": the fixture misses its case";
    }
}

// The generated level's floor among its boxes, at its own cells: its corner tiles, where the
// grid's edge cuts the tile borders, and one from the middle.
TEST(NavCellPasses, GiveRecastsCellsOnTheGeneratedFloorsCorners) {
    const int objects = 10000;
    const float side = bench::GeneratedLevel::FloorSide(objects);
    const int tiles = static_cast<int>(std::ceil(side / (128 * 0.2f)));
    const FilterCounts counts = ExpectSameCellsAsRecast(
        bench::GeneratedLevel::NavFloor(objects), GeneratedLevelSettings(), 128,
        "the generated floor", [tiles](int tx, int tz) {
            const bool edgeX = tx == 0 || tx == tiles - 1, edgeZ = tz == 0 || tz == tiles - 1;
            return (edgeX && edgeZ) || (tx == tiles / 2 && tz == tiles / 2);
        });
    EXPECT_GT(counts.ledges, 0);
    EXPECT_GT(counts.eroded, 0);
}

// Random spans into a few columns, overlapping, touching and apart, with areas that merge or
// not by the threshold: the columns must come out as rcAddSpan leaves them. Enough spans
// that the heightfield needs more than one pool.
TEST(NavCellPasses, SpansAddAsRecastsDo) {
    for (int threshold : {0, 1, 4}) {
        uint32_t seed = 7u + static_cast<uint32_t>(threshold);
        auto rnd = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
        };
        const float bmin[3] = {0, 0, 0}, bmax[3] = {4, 10, 3};
        LoggingContext ctx;
        Solid ours(rcAllocHeightfield()), theirs(rcAllocHeightfield());
        ASSERT_TRUE(rcCreateHeightfield(&ctx, *ours, 4, 3, bmin, bmax, 1, 0.1f));
        ASSERT_TRUE(rcCreateHeightfield(&ctx, *theirs, 4, 3, bmin, bmax, 1, 0.1f));
        const unsigned char areas[] = {RC_NULL_AREA, RC_WALKABLE_AREA, 5};
        for (int i = 0; i < 5000; ++i) {
            const int x = rnd(4), z = rnd(3);
            // Mostly short spans in a tall column, so that they stay apart as well as merge.
            const int smin = rnd(RC_SPAN_MAX_HEIGHT - 20);
            const int smax = smin + 1 + rnd(i % 3 == 0 ? 20 : 4);
            const unsigned char area = areas[rnd(3)];
            ASSERT_TRUE(NavSpanAdder::Add(*ours, x, z, static_cast<unsigned short>(smin),
                                          static_cast<unsigned short>(smax), area, threshold));
            ASSERT_TRUE(rcAddSpan(&ctx, *theirs, x, z, static_cast<unsigned short>(smin),
                                  static_cast<unsigned short>(smax), area, threshold));
        }
        int spans = 0;
        for (int c = 0; c < 12; ++c) {
            const rcSpan* a = ours->spans[c];
            const rcSpan* b = theirs->spans[c];
            for (int k = 0; a || b; ++k, a = a->next, b = b->next, ++spans) {
                ASSERT_TRUE(a && b) << "threshold " << threshold << ", column " << c << ": "
                                    << (a ? "more" : "fewer") << " spans than " << k;
                ASSERT_EQ(a->smin, b->smin) << "threshold " << threshold << ", column " << c;
                ASSERT_EQ(a->smax, b->smax) << "threshold " << threshold << ", column " << c;
                ASSERT_EQ(a->area, b->area) << "threshold " << threshold << ", column " << c;
            }
        }
        EXPECT_GT(spans, RC_SPANS_PER_POOL) << "the fixture fits in one pool";
    }
}

// The spans of two heightfields, column by column, or "" when they are the same.
std::string SpanDifference(const rcHeightfield& a, const rcHeightfield& b) {
    for (int c = 0; c < a.width * a.height; ++c) {
        const rcSpan* sa = a.spans[c];
        const rcSpan* sb = b.spans[c];
        for (int k = 0; sa || sb; ++k, sa = sa->next, sb = sb->next) {
            if (!sa || !sb)
                return "column " + std::to_string(c) + ": " + (sa ? "more" : "fewer") +
                       " spans than " + std::to_string(k);
            if (sa->smin != sb->smin || sa->smax != sb->smax || sa->area != sb->area)
                return "column " + std::to_string(c) + " span " + std::to_string(k) + ": " +
                       std::to_string(sa->smin) + "-" + std::to_string(sa->smax) + " area " +
                       std::to_string(sa->area) + " against " + std::to_string(sb->smin) + "-" +
                       std::to_string(sb->smax) + " area " + std::to_string(sb->area);
        }
    }
    return {};
}

// A grid of boxes square to the axes, their sides on cell boundaries, just off them and
// between them, some turned a right angle.
NavGeometry SquareBoxes(float cell) {
    NavGeometry g;
    AddFloor(g, -6, 6, -6, 6);
    const float offsets[] = {0, 1e-4f, 0.37f * cell, -1e-4f};
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j, ++k) {
            const float x0 = -5.0f + 1.25f * static_cast<float>(i) + offsets[k % 4];
            const float z0 = -5.0f + 1.25f * static_cast<float>(j) + offsets[(k / 4) % 4];
            const float half = cell * static_cast<float>(1 + k % 3);
            const float yaw = k % 7 == 0 ? 90.0f : 0.0f;
            g.AddBox({x0 + half, 0.2f + 0.05f * static_cast<float>(k % 5), z0 + half},
                     {half, 0.2f + 0.05f * static_cast<float>(k % 5), half},
                     Quaternion::Euler(0, yaw, 0));
        }
    }
    return g;
}

// Leaving out the sides of a box whose fill holds all they give must not change a span:
// each tile's solid heightfield against one with every side rasterised, as before.
TEST(NavCellPasses, BoxSidesLeftOutChangeNoSpan) {
    struct Case {
        const char* name;
        NavGeometry geometry;
        float cell;
    };
    const Case cases[] = {
        {"square boxes, 0.25 m cells", SquareBoxes(0.25f), 0.25f},
        {"square boxes, 0.2 m cells", SquareBoxes(0.2f), 0.2f},
        {"clutter", Clutter(4), 0.15f},
        {"the generated floor", bench::GeneratedLevel::NavFloor(400), 0.2f},
    };
    for (const Case& c : cases) {
        NavBakeSettings settings;
        settings.cellSize = c.cell;
        float bmin[3], bmax[3];
        c.geometry.Bounds(bmin, bmax);
        const NavTileBuilder builder(c.geometry, settings, bmin, bmax, 32);
        const float walkableCos = std::cos(settings.maxSlope / 180.0f * RC_PI);
        std::vector<float> verts;
        for (const Vector3& v : c.geometry.vertices()) verts.insert(verts.end(), {v.x, v.y, v.z});
        // Every triangle but the boxes' tops and bottoms, walkable by slope, as the bake had it.
        std::vector<int> faces;
        std::vector<unsigned char> areas;
        std::vector<NavSolidBox> solids;
        std::vector<char> filled(static_cast<size_t>(c.geometry.triangleCount()), 0);
        for (const NavGeometry::Box& box : c.geometry.boxes()) {
            if (auto solid = NavSolidBox::From(c.geometry, box, RC_WALKABLE_AREA)) {
                solids.push_back(*solid);
                std::fill_n(filled.begin() + box.firstTriangle, 4, 1);
            }
        }
        for (int t = 0; t < c.geometry.triangleCount(); ++t) {
            if (filled[static_cast<size_t>(t)]) continue;
            const int* idx = &c.geometry.indices()[static_cast<size_t>(t * 3)];
            const Vector3& a = c.geometry.vertices()[static_cast<size_t>(idx[0])];
            const Vector3 n =
                Vector3::Cross(c.geometry.vertices()[static_cast<size_t>(idx[1])] - a,
                               c.geometry.vertices()[static_cast<size_t>(idx[2])] - a);
            faces.insert(faces.end(), idx, idx + 3);
            areas.push_back(n.magnitude() > 0 && std::fabs(n.y) / n.magnitude() > walkableCos
                                ? RC_WALKABLE_AREA
                                : RC_NULL_AREA);
        }
        int left = 0, kept = 0;
        for (int tz = 0; tz < builder.tilesZ(); ++tz) {
            for (int tx = 0; tx < builder.tilesX(); ++tx) {
                const rcConfig cfg = builder.TileConfig(tx, tz);
                LoggingContext ctx;
                Solid ours(rcAllocHeightfield()), before(rcAllocHeightfield());
                for (Solid* hf : {&ours, &before})
                    ASSERT_TRUE(rcCreateHeightfield(&ctx, **hf, cfg.width, cfg.height, cfg.bmin,
                                                    cfg.bmax, cfg.cs, cfg.ch));
                ASSERT_TRUE(builder.FillSolid(ctx, cfg, tx, tz, *ours));
                ASSERT_TRUE(rcRasterizeTriangles(
                    &ctx, verts.data(), static_cast<int>(verts.size() / 3), faces.data(),
                    areas.data(), static_cast<int>(areas.size()), *before, cfg.walkableClimb));
                for (const NavSolidBox& box : solids) {
                    ASSERT_TRUE(box.Fill(ctx, *before, cfg.walkableClimb));
                    (box.SidesWithinFill(*before) ? left : kept) += 1;
                }
                EXPECT_EQ(SpanDifference(*ours, *before), "")
                    << c.name << ", tile " << tx << "," << tz;
            }
        }
        // Both kinds met: sides left out, and sides kept (on a boundary, turned or outside).
        EXPECT_GT(left, 0) << c.name;
        EXPECT_GT(kept, 0) << c.name;
    }
}

}  // namespace
}  // namespace hw
