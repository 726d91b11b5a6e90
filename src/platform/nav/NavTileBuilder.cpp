#include "platform/nav/NavTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"
#include "platform/core/Log.h"
#include "platform/nav/NavCompactBuilder.h"
#include "platform/nav/NavErosion.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMonotoneRegions.h"
#include "platform/nav/NavPolyBuilder.h"
#include "platform/nav/NavSolidBox.h"

namespace hw {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // the default query filter rejects flag 0
constexpr int kTopAndBottom = 4;             // a box's first triangles
constexpr int kSides = 8;                    // and the rest

// Collects Recast's complaints; a tile may be built on any thread, so they are handed back
// with the tile rather than logged here.
class RecastContext : public rcContext {
public:
    RecastContext() : rcContext(true) {}
    std::string messages;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        messages += "recast: " + std::string(msg, static_cast<size_t>(len)) + "; ";
    }
};

NavTile Failed(const RecastContext& ctx, const std::string& why) {
    NavTile tile;
    tile.error = ctx.messages + why;
    return tile;
}

// Only the watershed needs the distance field.
bool BuildRegions(rcContext& ctx, rcCompactHeightfield& chf, const rcConfig& cfg,
                  NavPartition partition) {
    if (partition == NavPartition::Monotone)
        return NavMonotoneRegions::Build(ctx, chf, cfg.borderSize, cfg.minRegionArea,
                                         cfg.mergeRegionArea);
    return rcBuildDistanceField(&ctx, chf) &&
           rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
}

}  // namespace

int NavTileBuilder::VoxelsUp(float length, float cell) {
    return static_cast<int>(std::ceil(length / cell - 1e-3f));
}
int NavTileBuilder::VoxelsDown(float length, float cell) {
    return static_cast<int>(std::floor(length / cell + 1e-3f));
}

NavTileBuilder::NavTileBuilder(const NavGeometry& geometry, const NavBakeSettings& settings,
                               const float* bmin, const float* bmax, int tileCells)
    : settings_(settings), tileCells_(tileCells) {
    rcVcopy(bmin_, bmin);
    rcVcopy(bmax_, bmax);
    // Recast's own margin: the agent's radius and a few cells, so that erosion and regions
    // see what lies just beyond the tile's edge.
    borderCells_ = VoxelsUp(settings.agentRadius, settings.cellSize) + 3;
    const float width = tileWidth();
    tilesX_ = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / width)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / width)));
    verts_.reserve(geometry.vertices().size() * 3);
    for (const Vector3& v : geometry.vertices()) {
        verts_.push_back(v.x);
        verts_.push_back(v.y);
        verts_.push_back(v.z);
    }
    indices_ = geometry.indices();
    BucketTriangles(geometry);
}

void NavTileBuilder::BucketTriangles(const NavGeometry& geometry) {
    // Walkability by slope alone, from either side (rcMarkWalkableTriangles would only
    // accept one winding, and the wrong one silently loses every floor).
    const float walkableCos = std::cos(settings_.maxSlope / 180.0f * RC_PI);
    const std::vector<Vector3>& v = geometry.vertices();
    const std::vector<int>& idx = geometry.indices();
    const int nt = geometry.triangleCount();
    areas_.assign(static_cast<size_t>(nt), RC_NULL_AREA);
    for (int t = 0; t < nt; ++t) {
        const Vector3& a = v[static_cast<size_t>(idx[t * 3])];
        const Vector3 n = Vector3::Cross(v[static_cast<size_t>(idx[t * 3 + 1])] - a,
                                         v[static_cast<size_t>(idx[t * 3 + 2])] - a);
        const float len = n.magnitude();
        if (len > 0 && std::fabs(n.y) / len > walkableCos) areas_[t] = RC_WALKABLE_AREA;
    }
    // Upright boxes are filled as solids in place of their top and bottom (their first four
    // triangles); their sides are still rasterised, which marks the cells along an edge
    // lying on a cell boundary on both sides of it, as the faces always did (FillSolid leaves
    // them out where they would add nothing to the fill).
    std::vector<char> filled(static_cast<size_t>(nt), 0);
    sideOf_.assign(static_cast<size_t>(nt), -1);
    for (const NavGeometry::Box& box : geometry.boxes()) {
        std::optional<NavSolidBox> solid =
            NavSolidBox::From(geometry, box, areas_[static_cast<size_t>(box.firstTriangle)]);
        if (!solid) continue;
        std::fill_n(filled.begin() + box.firstTriangle, kTopAndBottom, 1);
        std::fill_n(sideOf_.begin() + box.firstTriangle + kTopAndBottom, kSides,
                    static_cast<int>(solids_.size()));
        solids_.push_back(*solid);
    }

    tileTris_.assign(static_cast<size_t>(tilesX_ * tilesZ_), {});
    tileSolids_.assign(static_cast<size_t>(tilesX_ * tilesZ_), {});
    for (int t = 0; t < nt; ++t) {
        if (filled[static_cast<size_t>(t)]) continue;
        const Vector3& a = v[static_cast<size_t>(idx[t * 3])];
        const Vector3& b = v[static_cast<size_t>(idx[t * 3 + 1])];
        const Vector3& c = v[static_cast<size_t>(idx[t * 3 + 2])];
        ForEachTileNear(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}),
                        std::min({a.z, b.z, c.z}), std::max({a.z, b.z, c.z}),
                        [&](size_t tile) { tileTris_[tile].push_back(t); });
    }
    for (size_t i = 0; i < solids_.size(); ++i) {
        const NavSolidBox& box = solids_[i];
        ForEachTileNear(box.minX(), box.maxX(), box.minZ(), box.maxZ(),
                        [&](size_t tile) { tileSolids_[tile].push_back(static_cast<int>(i)); });
    }
}

// Every tile whose bordered box the footprint touches.
template <class Visit>
void NavTileBuilder::ForEachTileNear(float minX, float maxX, float minZ, float maxZ,
                                     Visit visit) const {
    const float width = tileWidth();
    const float border = borderCells_ * settings_.cellSize;
    auto tileOf = [&](float p, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((p - origin) / width)), 0, count - 1);
    };
    const int x0 = tileOf(minX - border, bmin_[0], tilesX_);
    const int x1 = tileOf(maxX + border, bmin_[0], tilesX_);
    const int z0 = tileOf(minZ - border, bmin_[2], tilesZ_);
    const int z1 = tileOf(maxZ + border, bmin_[2], tilesZ_);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(z * tilesX_ + x));
}

rcConfig NavTileBuilder::TileConfig(int tx, int tz) const {
    const NavBakeSettings& s = settings_;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = VoxelsUp(s.agentHeight, s.cellHeight);
    cfg.walkableClimb = VoxelsDown(s.maxClimb, s.cellHeight);
    cfg.walkableRadius = VoxelsUp(s.agentRadius, s.cellSize);
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.detailSampleDistance < 1 ? 0 : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    cfg.tileSize = tileCells_;
    cfg.borderSize = borderCells_;
    cfg.width = cfg.height = tileCells_ + 2 * borderCells_;
    const float width = tileWidth();
    const float border = borderCells_ * s.cellSize;
    cfg.bmin[0] = bmin_[0] + tx * width - border;
    cfg.bmin[1] = bmin_[1];
    cfg.bmin[2] = bmin_[2] + tz * width - border;
    cfg.bmax[0] = bmin_[0] + (tx + 1) * width + border;
    cfg.bmax[1] = bmax_[1];
    cfg.bmax[2] = bmin_[2] + (tz + 1) * width + border;
    return cfg;
}

bool NavTileBuilder::FillSolid(rcContext& ctx, const rcConfig& cfg, int tx, int tz,
                               rcHeightfield& solid) const {
    const std::vector<int>& tris = tileTris_[static_cast<size_t>(tz * tilesX_ + tx)];
    const std::vector<int>& solids = tileSolids_[static_cast<size_t>(tz * tilesX_ + tx)];
    std::vector<int> indices;
    std::vector<unsigned char> areas;
    indices.reserve(tris.size() * 3);
    areas.reserve(tris.size());
    // A box's sides are left out where its fill holds all they would give.
    std::vector<signed char> sidesWithin(solids_.size(), -1);
    auto within = [&](int box) {
        signed char& known = sidesWithin[static_cast<size_t>(box)];
        if (known < 0) known = solids_[static_cast<size_t>(box)].SidesWithinFill(solid);
        return known == 1;
    };
    for (int t : tris) {
        const int box = sideOf_[static_cast<size_t>(t)];
        if (box >= 0 && within(box)) continue;
        areas.push_back(areas_[static_cast<size_t>(t)]);
        for (int k = 0; k < 3; ++k) indices.push_back(indices_[static_cast<size_t>(t * 3 + k)]);
    }
    if (!rcRasterizeTriangles(&ctx, verts_.data(), static_cast<int>(verts_.size() / 3),
                              indices.data(), areas.data(), static_cast<int>(areas.size()), solid,
                              cfg.walkableClimb))
        return false;
    for (int i : solids)
        if (!solids_[static_cast<size_t>(i)].Fill(ctx, solid, cfg.walkableClimb)) return false;
    return true;
}

NavTile NavTileBuilder::Build(int tx, int tz) const {
    const NavBakeSettings& s = settings_;
    if (tileTris_[static_cast<size_t>(tz * tilesX_ + tx)].empty() &&
        tileSolids_[static_cast<size_t>(tz * tilesX_ + tx)].empty())
        return {};
    const rcConfig cfg = TileConfig(tx, tz);

    RecastContext ctx;
    std::unique_ptr<rcHeightfield, NavFreer<rcFreeHeightField>> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return Failed(ctx, "out of memory for a tile");
    if (!FillSolid(ctx, cfg, tx, tz, *solid)) return Failed(ctx, "rasterising failed");

    // Recast's span filters and compact heightfield, and its erosion, in passes of our own.
    std::unique_ptr<rcCompactHeightfield, NavFreer<rcFreeCompactHeightfield>> chf(
        rcAllocCompactHeightfield());
    if (!chf || !NavCompactBuilder::Build(ctx, *solid, cfg.walkableHeight, cfg.walkableClimb, *chf))
        return Failed(ctx, "compact heightfield failed");
    solid.reset();
    if (!NavErosion::Erode(ctx, cfg.walkableRadius, *chf)) return Failed(ctx, "erosion failed");
    if (!BuildRegions(ctx, *chf, cfg, s.partition)) return Failed(ctx, "regions failed");

    std::unique_ptr<rcContourSet, NavFreer<rcFreeContourSet>> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Failed(ctx, "contours failed");
    if (cset->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, NavFreer<rcFreePolyMesh>> pmesh(rcAllocPolyMesh());
    if (!pmesh || !NavPolyBuilder::Build(ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return Failed(ctx, "polygon mesh failed");
    if (pmesh->npolys == 0) return {};
    // Without height detail Detour fans the polygons themselves: Recast's detail pass given
    // a zero sample distance grows without bound.
    std::unique_ptr<rcPolyMeshDetail, NavFreer<rcFreePolyMeshDetail>> dmesh;
    if (cfg.detailSampleDist > 0) {
        dmesh.reset(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                             cfg.detailSampleMaxError, *dmesh))
            return Failed(ctx, "detail mesh failed");
    }
    chf.reset();
    cset.reset();
    if (pmesh->nverts >= 0xffff) return Failed(ctx, "too many vertices in a tile");
    return Package(*pmesh, dmesh.get(), tx, tz, cfg);
}

NavTile NavTileBuilder::Package(rcPolyMesh& pmesh, rcPolyMeshDetail* dmesh, int tx, int tz,
                                const rcConfig& cfg) const {
    // Voxel tops round the surface up by 0..1 cell, and Recast lifts the detail samples one
    // more cell (the polygons' own corners it leaves on the voxel tops). Lower everything so
    // that the mesh lies within half a cell of the real surface: the detail samples by one
    // and a half cells here, the polygons by half a cell through the tile bounds below.
    const float centring = cfg.ch * 0.5f;
    if (dmesh)
        for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch + centring;
    for (int i = 0; i < pmesh.npolys; ++i)
        pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    if (dmesh) {
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
    }
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.maxClimb;
    params.tileX = tx;
    params.tileY = tz;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.bmin[1] -= centring;
    params.bmax[1] -= centring;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    NavTile tile;
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) {
        tile.error = "detour tile data failed";
        return tile;
    }
    tile.polyCount = pmesh.npolys;
    tile.vertexCount = pmesh.nverts;
    return tile;
}

}  // namespace hw
