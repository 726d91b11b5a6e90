#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"
#include "platform/core/Log.h"
#include "platform/nav/NavGeometry.h"

namespace hw {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // the default query filter rejects flag 0
constexpr int kMoveVisitedMax = 16;
// Detour keeps node indices in 16 bits.
constexpr int kMaxSearchNodes = 65535;

// Forwards Recast's complaints to the diagnostic channel.
class RecastContext : public rcContext {
public:
    RecastContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        Log::Diag("nav bake (recast): " + std::string(msg, static_cast<size_t>(len)));
    }
};

// unique_ptr deleter calling the library's own free function.
template <auto Free>
struct Freer {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};

// Lengths to whole voxels. The small slack keeps e.g. 0.35 / 0.05 from flooring to 6 in
// float arithmetic, which would silently lower the climb by a whole cell.
int VoxelsUp(float length, float cell) {
    return static_cast<int>(std::ceil(length / cell - 1e-3f));
}
int VoxelsDown(float length, float cell) {
    return static_cast<int>(std::floor(length / cell + 1e-3f));
}

bool Fail(const std::string& why) {
    Log::Diag("nav bake failed: " + why);
    return false;
}

const char* CheckSettings(const NavBakeSettings& s) {
    auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(s.cellSize) || s.cellSize <= 0) return "cellSize must be positive";
    if (!finite(s.cellHeight) || s.cellHeight <= 0) return "cellHeight must be positive";
    if (!finite(s.agentHeight) || s.agentHeight <= 0) return "agentHeight must be positive";
    if (!finite(s.agentRadius) || s.agentRadius < 0) return "agentRadius must not be negative";
    if (!finite(s.maxClimb) || s.maxClimb < 0) return "maxClimb must not be negative";
    if (!finite(s.maxSlope) || s.maxSlope < 0 || s.maxSlope >= 90)
        return "maxSlope must be in [0, 90)";
    if (!finite(s.minRegionArea) || !finite(s.mergeRegionArea) || !finite(s.maxEdgeLength) ||
        !finite(s.maxSimplificationError) || !finite(s.detailSampleDistance) ||
        !finite(s.detailSampleMaxError))
        return "settings must be finite numbers";
    // rcConfig keeps these in small integer voxel counts.
    if (VoxelsUp(s.agentHeight, s.cellHeight) > 255 || VoxelsDown(s.maxClimb, s.cellHeight) > 255)
        return "agentHeight or maxClimb too large for cellHeight";
    return nullptr;
}

// Recast keeps grid sizes in ints and allocates the whole grid at once: a huge or far-off
// collider, or a tiny cell, must fail here rather than overflow or exhaust memory.
std::string CheckGrid(const float* bmin, const float* bmax, float cellSize) {
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(bmin[k]) <= NavMesh::kMaxCoordinate &&
              std::fabs(bmax[k]) <= NavMesh::kMaxCoordinate))
            return "geometry reaches beyond " + std::to_string(int(NavMesh::kMaxCoordinate)) +
                   " m from the origin";
    const double width = std::ceil((double(bmax[0]) - bmin[0]) / cellSize) + 1;
    const double height = std::ceil((double(bmax[2]) - bmin[2]) / cellSize) + 1;
    if (width * height <= NavMesh::kMaxGridCells) return {};
    char why[160];
    std::snprintf(why, sizeof why,
                  "a %.0fx%.0f grid is more than %.0f cells; use a larger cellSize", width, height,
                  NavMesh::kMaxGridCells);
    return why;
}

Vector3 ToVector(const float* p) {
    return {p[0], p[1], p[2]};
}

// Detour turns query boxes into integers; a NaN position (e.g. a velocity divided by a zero
// frame time) must not get that far.
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

struct NavMesh::Impl {
    NavBakeSettings settings;
    NavBakeStats stats;
    std::optional<Vector3> customExtents;
    std::unique_ptr<dtNavMesh, Freer<dtFreeNavMesh>> mesh;
    std::unique_ptr<dtNavMeshQuery, Freer<dtFreeNavMeshQuery>> query;
    dtQueryFilter filter;
    // Search scratch, sized at bake time so that a path never stops for lack of room.
    mutable std::vector<dtPolyRef> polys;
    mutable std::vector<float> straight;

    Vector3 extents() const {
        if (customExtents) return *customExtents;
        return {2 * settings.agentRadius, settings.agentHeight, 2 * settings.agentRadius};
    }

    // Nearest polygon within the query box, with the nearest point on it.
    dtPolyRef Locate(Vector3 p, Vector3 half, float* onMesh) const {
        if (!Finite(p) || !Finite(half)) return 0;
        const float centre[3] = {p.x, p.y, p.z};
        const float ext[3] = {half.x, half.y, half.z};
        dtPolyRef ref = 0;
        // Success with ref 0 means nothing was near: the ref is what counts.
        if (dtStatusFailed(query->findNearestPoly(centre, ext, &filter, &ref, onMesh))) return 0;
        return ref;
    }

    // Height of the surface under `pos` on `ref`; falls back to the closest point when
    // `pos` lies (numerically) just outside the polygon.
    float SurfaceHeight(dtPolyRef ref, const float* pos) const {
        float h = pos[1];
        if (dtStatusSucceed(query->getPolyHeight(ref, pos, &h))) return h;
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(ref, pos, closest, nullptr)))
            return closest[1];
        return pos[1];
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

void NavMesh::Clear() {
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->stats = {};
    impl_->polys.clear();
    impl_->straight.clear();
}

bool NavMesh::baked() const {
    return impl_->query != nullptr;
}
const NavBakeSettings& NavMesh::settings() const {
    return impl_->settings;
}
const NavBakeStats& NavMesh::stats() const {
    return impl_->stats;
}
Vector3 NavMesh::queryExtents() const {
    return impl_->extents();
}
void NavMesh::SetQueryExtents(Vector3 halfExtents) {
    impl_->customExtents = halfExtents;
}
const dtNavMesh* NavMesh::detourMesh() const {
    return impl_->mesh.get();
}

bool NavMesh::Bake(const NavGeometry& geometry, const NavBakeSettings& s) {
    const auto started = std::chrono::steady_clock::now();
    Clear();
    impl_->settings = s;
    impl_->stats.triangleCount = geometry.triangleCount();
    if (const char* bad = CheckSettings(s)) return Fail(bad);
    if (geometry.empty()) return Fail("no geometry");

    std::vector<float> verts;
    verts.reserve(geometry.vertices().size() * 3);
    for (const Vector3& v : geometry.vertices()) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
    }
    const int nv = static_cast<int>(geometry.vertices().size());
    const int nt = geometry.triangleCount();
    const int* tris = geometry.indices().data();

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
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    if (const std::string bad = CheckGrid(cfg.bmin, cfg.bmax, cfg.cs); !bad.empty())
        return Fail(bad);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1) return Fail("cellSize is larger than the level");
    impl_->stats.gridWidth = cfg.width;
    impl_->stats.gridHeight = cfg.height;

    RecastContext ctx;
    std::unique_ptr<rcHeightfield, Freer<rcFreeHeightField>> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return Fail("out of memory for a " + std::to_string(cfg.width) + "x" +
                    std::to_string(cfg.height) + " grid");

    // Walkability by slope alone, from either side (rcMarkWalkableTriangles would only
    // accept one winding, and the wrong one silently loses every floor).
    const float walkableCos = std::cos(s.maxSlope / 180.0f * RC_PI);
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    for (int t = 0; t < nt; ++t) {
        const Vector3& a = geometry.vertices()[tris[t * 3]];
        const Vector3& b = geometry.vertices()[tris[t * 3 + 1]];
        const Vector3& c = geometry.vertices()[tris[t * 3 + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const float len = n.magnitude();
        if (len > 0 && std::fabs(n.y) / len > walkableCos) areas[t] = RC_WALKABLE_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris, areas.data(), nt, *solid,
                              cfg.walkableClimb))
        return Fail("rasterising failed");

    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, Freer<rcFreeCompactHeightfield>> chf(
        rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("compact heightfield failed");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("erosion failed");
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("distance field failed");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail("regions failed");

    std::unique_ptr<rcContourSet, Freer<rcFreeContourSet>> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail("contours failed");
    std::unique_ptr<rcPolyMesh, Freer<rcFreePolyMesh>> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return Fail("polygon mesh failed");
    std::unique_ptr<rcPolyMeshDetail, Freer<rcFreePolyMeshDetail>> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return Fail("detail mesh failed");
    chf.reset();
    cset.reset();
    // Voxel tops round the surface up by 0..1 cell, and Recast lifts the detail samples one
    // more cell (the polygons' own corners it leaves on the voxel tops). Lower everything so
    // that the mesh lies within half a cell of the real surface: the detail samples by one
    // and a half cells here, the polygons by half a cell through the tile origin below.
    const float centring = cfg.ch * 0.5f;
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch + centring;

    if (pmesh->npolys == 0) return Fail("no walkable surface");
    if (pmesh->nverts >= 0xffff)
        return Fail("too many vertices (" + std::to_string(pmesh->nverts) +
                    ") for one tile; use a larger cellSize");
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.bmin[1] -= centring;
    params.bmax[1] -= centring;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("detour mesh data failed");
    std::unique_ptr<dtNavMesh, Freer<dtFreeNavMesh>> mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return Fail("out of memory");
    }
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh owns the data only once init succeeds
        return Fail("detour mesh init failed");
    }
    const int nodes = std::clamp(pmesh->npolys + 1, 2048, kMaxSearchNodes);
    std::unique_ptr<dtNavMeshQuery, Freer<dtFreeNavMeshQuery>> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), nodes)))
        return Fail("detour query init failed");

    impl_->polys.resize(static_cast<size_t>(nodes));
    impl_->straight.resize(static_cast<size_t>(nodes + 2) * 3);
    impl_->stats.polyCount = pmesh->npolys;
    impl_->stats.vertexCount = pmesh->nverts;
    impl_->mesh = std::move(mesh);
    impl_->query = std::move(query);
    impl_->stats.bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();

    char line[160];
    std::snprintf(line, sizeof line, "nav bake: %d polygons from %d triangles in %.1f ms",
                  impl_->stats.polyCount, nt, impl_->stats.bakeMilliseconds);
    Log::Diag(line);
    return true;
}

NavPath NavMesh::CalculatePath(Vector3 from, Vector3 to) const {
    NavPath path;
    CalculatePath(from, to, path);
    return path;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavPath& path) const {
    path.Clear();
    if (!baked()) return false;
    const Impl& m = *impl_;
    const Vector3 ext = m.extents();
    float start[3], goal[3];
    const dtPolyRef startRef = m.Locate(from, ext, start);
    const dtPolyRef goalRef = m.Locate(to, ext, goal);
    if (!startRef || !goalRef) return false;

    int count = 0;
    const dtStatus found =
        m.query->findPath(startRef, goalRef, start, goal, &m.filter, m.polys.data(), &count,
                          static_cast<int>(m.polys.size()));
    if (dtStatusFailed(found) || count == 0) return false;
    const dtPolyRef last = m.polys[static_cast<size_t>(count - 1)];
    const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || last != goalRef;
    // The straight path must end on its last polygon, so a partial one ends at the point of
    // that polygon nearest to the goal.
    if (partial) m.query->closestPointOnPoly(last, goal, goal, nullptr);

    int corners = 0;
    const dtStatus straightened =
        m.query->findStraightPath(start, goal, m.polys.data(), count, m.straight.data(), nullptr,
                                  nullptr, &corners, static_cast<int>(m.straight.size() / 3));
    if (dtStatusFailed(straightened) || corners == 0) return false;
    path.corners.reserve(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) path.corners.push_back(ToVector(&m.straight[i * 3]));
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavHit& hit) const {
    hit = {};
    if (!baked() || !(maxDistance >= 0)) return false;
    float onMesh[3];
    if (!impl_->Locate(point, {maxDistance, maxDistance, maxDistance}, onMesh)) return false;
    const Vector3 p = ToVector(onMesh);
    const float d = Vector3::Distance(point, p);
    // The search box reaches into its corners; the answer must lie within the sphere.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.normal = Vector3::up();
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavHit& hit) const {
    hit = {};
    hit.position = from;
    hit.hit = true;
    if (!baked()) return true;
    const Impl& m = *impl_;
    float start[3];
    const dtPolyRef startRef = m.Locate(from, m.extents(), start);
    if (!startRef || !Finite(to)) return true;

    const float end[3] = {to.x, to.y, to.z};
    float t = 0;
    float normal[3] = {0, 0, 0};
    int count = 0;
    if (dtStatusFailed(m.query->raycast(startRef, start, end, &m.filter, &t, normal, m.polys.data(),
                                        &count, static_cast<int>(m.polys.size()))) ||
        count == 0)
        return true;
    const bool blocked = t <= 1.0f;
    const float f = blocked ? t : 1.0f;
    float reached[3];
    for (int k = 0; k < 3; ++k) reached[k] = start[k] + (end[k] - start[k]) * f;
    reached[1] = m.SurfaceHeight(m.polys[static_cast<size_t>(count - 1)], reached);
    hit.position = ToVector(reached);
    hit.normal = blocked ? ToVector(normal) : Vector3::zero();
    hit.distance = Vector3::Distance(ToVector(start), hit.position);
    hit.hit = blocked;
    return blocked;
}

std::optional<Vector3> NavMesh::MoveAlongSurface(Vector3 from, Vector3 to) const {
    if (!baked()) return std::nullopt;
    const Impl& m = *impl_;
    float start[3];
    const dtPolyRef startRef = m.Locate(from, m.extents(), start);
    if (!startRef) return std::nullopt;
    if (!Finite(to)) return ToVector(start);
    const float end[3] = {to.x, to.y, to.z};
    float result[3];
    dtPolyRef visited[kMoveVisitedMax];
    int count = 0;
    if (dtStatusFailed(m.query->moveAlongSurface(startRef, start, end, &m.filter, result, visited,
                                                 &count, kMoveVisitedMax)) ||
        count == 0)
        return ToVector(start);
    // moveAlongSurface works in the plane; the height comes from the polygon it ends on.
    result[1] = m.SurfaceHeight(visited[count - 1], result);
    return ToVector(result);
}

}  // namespace hw
