/*
 * Compares NavPolyBuilder with Recast's rcBuildPolyMesh by handing both the same outlines. A
 * fixture supplies geometry and bake settings, the level is divided into tiles of 128 cells, and
 * Recast's own passes turn a tile into a contour set, so a difference in the meshes comes from the
 * step between outlines and polygons. One test takes plain triangles and demands identical arrays;
 * the other allows larger polygons and compares totals over a level within three per cent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DetourNavMesh.h"
#include "GeneratedLevel.h"
#include "NavHouse.h"
#include "Recast.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavPolyBuilder.h"
#include "platform/nav/NavTileBuilder.h"

namespace hw {
namespace {

using ContourSet = std::unique_ptr<rcContourSet, NavFreer<rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, NavFreer<rcFreePolyMesh>>;

// The bounds span the whole geometry, so the tiles are laid out once for the level and a tile
// index means the same place in every pass.
NavTileBuilder TilesOf(const NavGeometry& geometry, const NavBakeSettings& settings) {
    float bmin[3], bmax[3];
    geometry.Bounds(bmin, bmax);
    return NavTileBuilder(geometry, settings, bmin, bmax, 128);
}

// A tile's region outlines, by Recast's own passes.
ContourSet OutlinesOf(const NavTileBuilder& builder, NavPartition partition, int tx, int tz) {
    const rcConfig cfg = builder.TileConfig(tx, tz);
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, NavFreer<rcFreeHeightField>> hf(rcAllocHeightfield());
    std::unique_ptr<rcCompactHeightfield, NavFreer<rcFreeCompactHeightfield>> chf(
        rcAllocCompactHeightfield());
    ContourSet cset(rcAllocContourSet());
    // Null tells the caller that a pass failed. The allocations are tested first because the later
    // operands dereference them, and the owners free whatever exists on an early return.
    if (!hf || !chf || !cset ||
        !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch) ||
        !builder.FillSolid(ctx, cfg, tx, tz, *hf))
        return nullptr;
    // The filters change which spans are walkable, so they must run before the compact field is
    // built from those spans. The low obstacles come first: that pass can mark spans walkable
    // again and would undo the ledge filter if it followed it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    // Erosion has to precede the regions, or they would reach closer to walls than the agent's
    // radius. The watershed partition needs the distance field first; the monotone one sweeps rows
    // and does without it.
    const bool regions =
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
        (partition == NavPartition::Monotone
             ? rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                      cfg.mergeRegionArea)
             : rcBuildDistanceField(&ctx, *chf) &&
                   rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                  cfg.mergeRegionArea));
    if (!regions || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return nullptr;
    return cset;
}

// The flag decides whether the seam test insists on finding tile-edge corners; with it off, the
// fixture's totals are still compared.
struct Fixture {
    std::string name;
    NavGeometry geometry;
    NavBakeSettings settings;
    bool regionsMeetTileEdges = true;  // between two regions, not beside an obstacle
};

std::vector<Fixture> Fixtures() {
    NavBakeSettings level;  // the generated level's own, and coarser and finer cells
    level.partition = NavPartition::Monotone;
    level.detailSampleDistance = 0;
    // The copies are taken before a cell size is set, so a setting meant for all four belongs
    // above this line. The watershed copy ends with the same 0.2 m cells as the first and differs
    // from it in the partition alone.
    NavBakeSettings fine = level, coarse = level, watershed = level;
    level.cellSize = 0.2f;
    fine.cellSize = 0.15f;
    coarse.cellSize = 0.3f;
    watershed.cellSize = 0.2f;
    watershed.partition = NavPartition::Watershed;
    return {
        {"the navigation test house", ::bench::House().geometry, {}, false},
        {"boxes on the floor", bench::GeneratedLevel::NavFloor(2000), level},
        {"boxes on the floor, fine cells", bench::GeneratedLevel::NavFloor(2000), fine},
        {"boxes on the floor, coarse cells", bench::GeneratedLevel::NavFloor(2000), coarse},
        // Regions wind round the boxes, their holes joined into outlines of hundreds.
        {"boxes on the floor, watershed", bench::GeneratedLevel::NavFloor(2000), watershed, false},
    };
}

// The count is in elements, not bytes. Comparing bytes suits the plain integer arrays of a mesh; a
// type with padding could differ here while its values agree.
template <class T>
bool Same(const T* a, const T* b, int count) {
    return std::memcmp(a, b, sizeof(T) * static_cast<size_t>(count)) == 0;
}

// Where two meshes differ, or "".
std::string Difference(const rcPolyMesh& a, const rcPolyMesh& b) {
    // Sizes are compared first because the loops below index both meshes by the counts of the
    // first and would run past a smaller second one.
    if (a.nverts != b.nverts || a.npolys != b.npolys || a.nvp != b.nvp)
        return std::to_string(a.nverts) + " vertices, " + std::to_string(a.npolys) +
               " polygons against " + std::to_string(b.nverts) + ", " + std::to_string(b.npolys);
    if (!Same(a.verts, b.verts, a.nverts * 3)) return "vertices";
    // A polygon takes 2 * nvp entries, its vertex indices and then its neighbours: with nvp 3,
    // polygon 2 starts at entry 12. Comparing the whole stretch therefore checks the links as well
    // as the corners.
    for (int i = 0; i < a.npolys; ++i)
        if (!Same(a.polys + i * 2 * a.nvp, b.polys + i * 2 * b.nvp, 2 * a.nvp) ||
            a.regs[i] != b.regs[i] || a.areas[i] != b.areas[i])
            return "polygon " + std::to_string(i);
    return {};
}

int PortalEdges(const rcPolyMesh& m) {
    int n = 0;
    for (int i = 0; i < m.npolys; ++i)
        for (int k = 0; k < m.nvp; ++k) {
            // The neighbours follow the nvp vertex indices: with nvp 6, edge 1 of polygon 2 is at
            // 24 + 6 + 1 = 31. The top bit marks an edge on the tile's border, but the null index
            // has that bit set too and must be ruled out first.
            const unsigned short nei = m.polys[i * 2 * m.nvp + m.nvp + k];
            n += nei != RC_MESH_NULL_IDX && (nei & 0x8000);
        }
    return n;
}

// With the tile-edge corners left in, every tile's triangles are Recast's own, vertex for
// vertex, with the same neighbours and tile-edge links: the outlines are welded and cut as
// Recast cuts them.
TEST(NavPolyBuilder, CutsRecastsTrianglesFromEveryTilesOutlines) {
    for (const Fixture& f : Fixtures()) {
        const NavTileBuilder builder = TilesOf(f.geometry, f.settings);
        int longest = 0;
        for (int tz = 0; tz < builder.tilesZ(); ++tz)
            for (int tx = 0; tx < builder.tilesX(); ++tx) {
                const std::string where =
                    f.name + ", tile " + std::to_string(tx) + "," + std::to_string(tz);
                ContourSet cset = OutlinesOf(builder, f.settings.partition, tx, tz);
                ASSERT_TRUE(cset) << where;
                for (int c = 0; c < cset->nconts; ++c) {
                    longest = std::max(longest, cset->conts[c].nverts);
                    // The flag sits in the fourth value of a contour vertex. Left set, it would
                    // make Recast remove the corner and fill the hole anew, so it is cleared
                    // before either builder sees the set.
                    for (int j = 0; j < cset->conts[c].nverts; ++j)
                        cset->conts[c].verts[j * 4 + 3] &= ~RC_BORDER_VERTEX;
                }
                rcContext ctx(false);
                PolyMesh ours(rcAllocPolyMesh()), theirs(rcAllocPolyMesh());
                // With three vertices to a polygon no triangles are merged, so the raw cut is what
                // gets compared.
                ASSERT_TRUE(NavPolyBuilder::Build(ctx, *cset, 3, *ours)) << where;
                ASSERT_TRUE(rcBuildPolyMesh(&ctx, *cset, 3, *theirs)) << where;
                EXPECT_EQ(Difference(*ours, *theirs), "") << where;
            }
        // The maximum runs over the fixture's tiles, so one outline of more than 40 vertices is
        // enough to show that the comparison met a hard case.
        EXPECT_GT(longest, 40) << f.name << ": no long outlines";
    }
}

// Recast takes out the corners where regions meet a tile edge; without that the polygons
// along every seam are cut into slivers (some three times the links across it, and paths
// A* finds over them a tenth longer). Ours keep Recast's polygon count and seam links.
TEST(NavPolyBuilder, KeepsTheSeamsAsRecastDoes) {
    for (const Fixture& f : Fixtures()) {
        const NavTileBuilder builder = TilesOf(f.geometry, f.settings);
        // The counts are summed over the fixture's tiles, so single tiles may differ from Recast's
        // as long as the level comes out alike.
        int ourPolys = 0, theirPolys = 0, ourPortals = 0, theirPortals = 0, edgeCorners = 0;
        for (int tz = 0; tz < builder.tilesZ(); ++tz)
            for (int tx = 0; tx < builder.tilesX(); ++tx) {
                ContourSet cset = OutlinesOf(builder, f.settings.partition, tx, tz);
                ASSERT_TRUE(cset) << f.name;
                // Here the flags are counted and left in place, so that both builders get to
                // remove the corners they mark.
                for (int c = 0; c < cset->nconts; ++c)
                    for (int j = 0; j < cset->conts[c].nverts; ++j)
                        edgeCorners += (cset->conts[c].verts[j * 4 + 3] & RC_BORDER_VERTEX) != 0;
                rcContext ctx(false);
                PolyMesh ours(rcAllocPolyMesh()), theirs(rcAllocPolyMesh());
                ASSERT_TRUE(NavPolyBuilder::Build(ctx, *cset, DT_VERTS_PER_POLYGON, *ours));
                ASSERT_TRUE(rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *theirs));
                ourPolys += ours->npolys;
                theirPolys += theirs->npolys;
                ourPortals += PortalEdges(*ours);
                theirPortals += PortalEdges(*theirs);
            }
        if (f.regionsMeetTileEdges) {
            EXPECT_GT(edgeCorners, 0) << f.name << ": the case is missing";
        }
        const std::string counts = f.name + ": polygons " + std::to_string(ourPolys) + " against " +
                                   std::to_string(theirPolys) + ", seam edges " +
                                   std::to_string(ourPortals) + " against " +
                                   std::to_string(theirPortals);
        // The margin is three per cent either way: against 1,000 polygons of Recast's, 970 to
        // 1,030 pass.
        EXPECT_LE(ourPolys, theirPolys * 1.03) << counts;
        EXPECT_GE(ourPolys, theirPolys * 0.97) << counts;
        EXPECT_LE(ourPortals, theirPortals * 1.03) << counts;
        EXPECT_GE(ourPortals, theirPortals * 0.97) << counts;
    }
}

}  // namespace
}  // namespace hw
