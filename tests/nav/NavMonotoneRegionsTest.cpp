#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GeneratedLevel.h"
#include "NavFixtures.h"
#include "NavHouse.h"
#include "Recast.h"
#include "RecastAlloc.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavCompactBuilder.h"
#include "platform/nav/NavErosion.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMonotoneRegions.h"
#include "platform/nav/NavTileBuilder.h"

namespace hw {
namespace {

using test::AddFloor;

// Five steps of 0.18 m up to a landing, and the same flight turned.
NavGeometry StairsToALanding() {
    NavGeometry g;
    AddFloor(g, -6, 6, -6, 6);
    for (int i = 0; i < 5; ++i) {
        const float top = 0.18f * static_cast<float>(i + 1);
        g.AddBox({-4 + 0.3f * static_cast<float>(i), top / 2, -3}, {0.15f, top / 2, 0.8f});
        g.AddBox({2, top / 2, 1 + 0.3f * static_cast<float>(i)}, {0.8f, top / 2, 0.15f},
                 Quaternion::Euler(0, 30, 0));
    }
    g.AddBox({-2.5f, 0.45f, -3}, {0.6f, 0.45f, 0.8f});
    return g;
}

// A platform a metre up with a sheer drop on three sides and a ramp on the fourth.
NavGeometry PlatformWithARamp() {
    NavGeometry g;
    AddFloor(g, -6, 6, -6, 6);
    g.AddBox({1, 0.5f, 0}, {2.5f, 0.5f, 3});
    g.AddBox({-2.9f, 0.5f, 0}, {1.6f, 0.05f, 1}, Quaternion::Euler(0, 0, -20));
    return g;
}

// An upper floor 2.6 m over half of the ground, reached by a ramp, and a gallery over
// the middle: cells hold two walkable spans of different regions.
NavGeometry TwoStoreysAndARamp() {
    NavGeometry g;
    AddFloor(g, -6, 6, -6, 6);
    AddFloor(g, 0, 6, -6, 6, 2.6f);
    AddFloor(g, -3, 0, -1, 1, 2.6f);
    g.AddBox({-3.5f, 1.3f, -4}, {3.6f, 0.05f, 0.8f}, Quaternion::Euler(0, 0, 21));
    g.AddBox({2, 1.3f, 0}, {0.1f, 1.2f, 3});  // a pillar below the upper floor
    return g;
}

// The generated level's static part at 1,000 objects (63 m square, its corners and tile
// seams included).
NavGeometry GeneratedThousand() {
    return bench::GeneratedLevel::NavFloor(1000);
}

// Box tops out of reach of the floor: 1 m square erodes to 16 cells (under the 25 of
// 0.25 m²), 1.2 m square to 36; a 0.8 m one only touching it joins it.
NavGeometry SmallBoxTops() {
    NavGeometry g;
    AddFloor(g, -4, 4, -4, 4);
    g.AddBox({-2, 0.3f, -2}, {0.5f, 0.3f, 0.5f});
    g.AddBox({2, 0.3f, 2}, {0.6f, 0.3f, 0.6f});
    g.AddBox({2, 0.3f, -2}, {0.5f, 0.3f, 0.5f});
    g.AddBox({2.9f, 0.3f, -2}, {0.4f, 0.3f, 0.4f});
    return g;
}

// One tile's spans as Recast's monotone partition and ours leave them.
struct TilePartitions {
    std::string where;
    int width = 0;
    std::vector<int> cellOfSpan;  // x + z * width
    std::vector<unsigned short> recast, ours;
    int recastRegions = 0, oursRegions = 0;  // the heightfields' maxRegions
};

// Each tile's cells as the bake makes them, partitioned by Recast and then by us.
std::vector<TilePartitions> PartitionTiles(const NavGeometry& geometry, NavBakeSettings settings,
                                           int tileCells, const std::string& name) {
    settings.partition = NavPartition::Monotone;
    float bmin[3] = {1e9f, 1e9f, 1e9f}, bmax[3] = {-1e9f, -1e9f, -1e9f};
    for (const Vector3& v : geometry.vertices()) {
        const float p[3] = {v.x, v.y, v.z};
        rcVmin(bmin, p);
        rcVmax(bmax, p);
    }
    const NavTileBuilder builder(geometry, settings, bmin, bmax, tileCells);
    std::vector<TilePartitions> tiles;
    for (int tz = 0; tz < builder.tilesZ(); ++tz) {
        for (int tx = 0; tx < builder.tilesX(); ++tx) {
            TilePartitions t;
            t.where = name + ", tile " + std::to_string(tx) + "," + std::to_string(tz);
            const rcConfig cfg = builder.TileConfig(tx, tz);
            rcContext ctx(false);
            std::unique_ptr<rcHeightfield, NavFreer<rcFreeHeightField>> hf(rcAllocHeightfield());
            std::unique_ptr<rcCompactHeightfield, NavFreer<rcFreeCompactHeightfield>> chf(
                rcAllocCompactHeightfield());
            EXPECT_TRUE(
                hf && chf &&
                rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch) &&
                builder.FillSolid(ctx, cfg, tx, tz, *hf) &&
                NavCompactBuilder::Build(ctx, *hf, cfg.walkableHeight, cfg.walkableClimb, *chf) &&
                NavErosion::Erode(ctx, cfg.walkableRadius, *chf))
                << t.where;
            EXPECT_TRUE(rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                               cfg.mergeRegionArea))
                << t.where;
            t.width = chf->width;
            t.recastRegions = chf->maxRegions;
            for (int z = 0; z < chf->height; ++z) {
                for (int x = 0; x < chf->width; ++x) {
                    const rcCompactCell& c = chf->cells[x + z * chf->width];
                    for (unsigned i = c.index, end = c.index + c.count; i < end; ++i) {
                        t.cellOfSpan.push_back(x + z * chf->width);
                        t.recast.push_back(chf->spans[i].reg);
                        chf->spans[i].reg = 0;
                    }
                }
            }
            chf->maxRegions = 0;
            EXPECT_TRUE(NavMonotoneRegions::Build(ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                                  cfg.mergeRegionArea))
                << t.where;
            t.oursRegions = chf->maxRegions;
            for (int i = 0; i < chf->spanCount; ++i) t.ours.push_back(chf->spans[i].reg);
            if (chf->spanCount > 0) tiles.push_back(std::move(t));
        }
    }
    return tiles;
}

// Both partitions put the same spans together: Recast's ids rename one-to-one onto ours,
// nothing and the border staying what they are.
void ExpectSamePartition(const TilePartitions& tile) {
    ASSERT_EQ(tile.ours.size(), tile.recast.size()) << tile.where;
    EXPECT_EQ(tile.oursRegions, tile.recastRegions) << tile.where;
    std::map<unsigned short, unsigned short> toOurs, toRecast;
    int wrong = 0;
    for (size_t i = 0; i < tile.ours.size(); ++i) {
        const unsigned short r = tile.recast[i], o = tile.ours[i];
        const bool sameKind = (r == 0) == (o == 0) && (r & RC_BORDER_REG) == (o & RC_BORDER_REG);
        const bool renamed =
            toOurs.emplace(r, o).first->second == o && toRecast.emplace(o, r).first->second == r;
        if (sameKind && renamed) continue;
        if (wrong++ == 0)
            ADD_FAILURE() << tile.where << ": span " << i << " in cell ("
                          << tile.cellOfSpan[i] % tile.width << ", "
                          << tile.cellOfSpan[i] / tile.width << ") is " << o << ", Recast's " << r;
    }
    EXPECT_EQ(wrong, 0) << tile.where << ": spans partitioned otherwise";
}

TEST(NavMonotoneRegions, PartitionsEveryTileAsRecastDoes) {
    struct Case {
        const char* name;
        NavGeometry geometry;
        float cellSize;
        int tileCells;
    };
    const Case cases[] = {
        {"house", ::bench::House().geometry, 0.1f, 128},
        {"house in small tiles", ::bench::House().geometry, 0.1f, 32},
        {"stairs", StairsToALanding(), 0.1f, 64},
        {"ledge", PlatformWithARamp(), 0.1f, 64},
        {"two storeys", TwoStoreysAndARamp(), 0.1f, 48},
        {"generated floor", GeneratedThousand(), 0.2f, 128},
        {"small box tops", SmallBoxTops(), 0.1f, 128},
    };
    for (const Case& c : cases) {
        NavBakeSettings s;
        s.cellSize = c.cellSize;
        s.detailSampleDistance = 0;
        const std::vector<TilePartitions> tiles =
            PartitionTiles(c.geometry, s, c.tileCells, c.name);
        ASSERT_FALSE(tiles.empty()) << c.name;
        for (const TilePartitions& tile : tiles) ExpectSamePartition(tile);
    }
}

// The filters themselves: with each switched off or made coarse the partitions still agree,
// and the fixtures do reach them (the region counts move).
TEST(NavMonotoneRegions, DropsAndMergesSmallRegionsAsRecastDoes) {
    struct Case {
        const char* name;
        float minArea, mergeArea;
    };
    const Case cases[] = {
        {"defaults", 0.25f, 4.0f}, {"no dropping", 0, 4.0f}, {"no merging", 0.25f, 0},
        {"neither", 0, 0},         {"coarse", 2.0f, 30.0f},
    };
    const NavGeometry level[] = {SmallBoxTops(), GeneratedThousand()};
    std::map<std::string, int> regions;
    for (const Case& c : cases) {
        for (const NavGeometry& g : level) {
            NavBakeSettings s;
            s.cellSize = 0.2f;
            s.minRegionArea = c.minArea;
            s.mergeRegionArea = c.mergeArea;
            for (const TilePartitions& tile : PartitionTiles(g, s, 64, c.name)) {
                ExpectSamePartition(tile);
                regions[c.name] += tile.oursRegions;
            }
        }
    }
    EXPECT_LT(regions["defaults"], regions["no dropping"]);
    EXPECT_LT(regions["defaults"], regions["no merging"]);
    EXPECT_LT(regions["no merging"], regions["neither"]);
    EXPECT_LT(regions["coarse"], regions["defaults"]);
}

// A square of single walkable spans on every other cell, none linked to another (a field of
// posts without an agent radius would come close): one region each.
std::unique_ptr<rcCompactHeightfield, NavFreer<rcFreeCompactHeightfield>> Checkerboard(int side) {
    std::unique_ptr<rcCompactHeightfield, NavFreer<rcFreeCompactHeightfield>> chf(
        rcAllocCompactHeightfield());
    const int n = side * side;
    chf->width = chf->height = chf->spanCount = 0;
    chf->cells = static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * n, RC_ALLOC_PERM));
    chf->spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * n, RC_ALLOC_PERM));
    chf->areas = static_cast<unsigned char*>(rcAlloc(n, RC_ALLOC_PERM));
    chf->width = chf->height = side;
    chf->spanCount = n;
    for (int k = 0; k < n; ++k) {
        chf->cells[k].index = static_cast<unsigned>(k);
        chf->cells[k].count = 1;
        chf->spans[k] = rcCompactSpan{};
        chf->spans[k].con = 0xffffff;  // no neighbour any way
        chf->areas[k] = (k % side + k / side) % 2 == 0 ? RC_WALKABLE_AREA : RC_NULL_AREA;
    }
    return chf;
}

// Region ids stop where the border flag begins: a tile that needs more is refused with a
// message, where Recast's ids would run into the flag and wrap.
TEST(NavMonotoneRegions, RefusesATileWithMoreRegionsThanIds) {
    struct Case {
        int side;
        bool fits;
    };
    for (const Case c : {Case{250, true}, Case{260, false}}) {
        class Messages : public rcContext {
        public:
            std::string errors;

        protected:
            void doLog(const rcLogCategory category, const char* msg, const int len) override {
                if (category == RC_LOG_ERROR) errors += std::string(msg, static_cast<size_t>(len));
            }
        } ctx;
        auto chf = Checkerboard(c.side);
        ASSERT_TRUE(chf->cells && chf->spans && chf->areas);
        EXPECT_EQ(NavMonotoneRegions::Build(ctx, *chf, 0, 0, 0), c.fits) << c.side;
        if (c.fits) {
            EXPECT_EQ(chf->maxRegions, c.side * c.side / 2 + 1) << c.side;
            EXPECT_EQ(ctx.errors, "");
        } else {
            EXPECT_NE(ctx.errors.find("more than 32767 regions"), std::string::npos) << ctx.errors;
        }
    }
}

}  // namespace
}  // namespace hw
