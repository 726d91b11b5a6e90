#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include <sched.h>
#include <time.h>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"
#include "platform/core/Log.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavTileBuilder.h"
#include "platform/nav/internal/NavMeshInternals.h"

namespace hw {

namespace {

constexpr int kMoveVisitedMax = 16;
// Detour keeps node indices in 16 bits.
constexpr int kMaxSearchNodes = 65535;
// A tile's side in cells. Each tile also bakes a border of its neighbours (the agent's
// radius and a few cells), and seams cut polygons that paths must then search through:
// smaller tiles cost more bake work in all and slower paths.
constexpr int kTileCells = 128;
// Fewer tiles than this per thread do not pay for starting it.
constexpr int kTilesPerThread = 2;
constexpr int kMaxThreads = 8;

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
    if (NavTileBuilder::VoxelsUp(s.agentHeight, s.cellHeight) > 255 ||
        NavTileBuilder::VoxelsDown(s.maxClimb, s.cellHeight) > 255)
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

// The cores this process may run on: threads beyond them only take turns on the same core.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Tiles are independent: build them on several threads when there are enough of them to
// pay for the threads, each result in its own slot so that the mesh comes out the same.
// `helperCpuMs` gets the CPU time of the threads started here.
std::vector<NavTile> BuildTiles(const NavTileBuilder& builder, double& helperCpuMs) {
    const int count = builder.tilesX() * builder.tilesZ();
    std::vector<NavTile> tiles(static_cast<size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++)
            tiles[static_cast<size_t>(i)] =
                builder.Build(i % builder.tilesX(), i / builder.tilesX());
    };
    const int threads = count < kTilesPerThread * 2
                            ? 1
                            : std::min({UsableCores(), kMaxThreads, count / kTilesPerThread});
    std::vector<double> helperMs(static_cast<size_t>(threads), 0.0);
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back([&, t] {
            work();
            helperMs[static_cast<size_t>(t)] = ThreadCpuMs();
        });
    work();
    for (std::thread& t : pool) t.join();
    for (double ms : helperMs) helperCpuMs += ms;
    return tiles;
}

// Detour packs tile and polygon numbers into a 32-bit reference beside a 10-bit salt.
int BitsFor(int count) {
    int bits = 1;
    while ((1 << bits) < count) ++bits;
    return bits;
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
    std::unique_ptr<dtNavMesh, NavFreer<dtFreeNavMesh>> mesh;
    std::unique_ptr<dtNavMeshQuery, NavFreer<dtFreeNavMeshQuery>> query;
    dtQueryFilter filter;
    // Search scratch, sized at bake time so that a path never stops for lack of room.
    mutable std::vector<dtPolyRef> polys;
    mutable std::vector<float> straight;

    std::string AddTiles(const NavTileBuilder& builder, std::vector<NavTile>& tiles);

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
const dtNavMesh* NavMeshInternals::DetourMesh(const NavMesh& nav) {
    return nav.impl_->mesh.get();
}
std::vector<std::vector<Vector3>> NavMeshInternals::Polygons(const NavMesh& nav) {
    std::vector<std::vector<Vector3>> polygons;
    const dtNavMesh* mesh = DetourMesh(nav);
    if (!mesh) return polygons;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            std::vector<Vector3>& corners = polygons.emplace_back();
            for (int k = 0; k < poly.vertCount; ++k)
                corners.push_back(ToVector(&tile->verts[poly.verts[k] * 3]));
        }
    }
    return polygons;
}

// Hands every tile to a new Detour mesh; on a failure frees what is left and says why.
std::string NavMesh::Impl::AddTiles(const NavTileBuilder& builder, std::vector<NavTile>& tiles) {
    auto freeFrom = [&](size_t first) {
        for (size_t i = first; i < tiles.size(); ++i) dtFree(tiles[i].data);
    };
    const int tileBits = BitsFor(static_cast<int>(tiles.size()));
    const int polyBits = 22 - tileBits;
    if (polyBits < 8) {
        freeFrom(0);
        return "too many tiles (" + std::to_string(tiles.size()) + "); use a larger cellSize";
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, builder.origin());
    params.tileWidth = params.tileHeight = builder.tileWidth();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        freeFrom(0);
        mesh.reset();
        return "detour mesh init failed";
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        NavTile& tile = tiles[i];
        std::string why = tile.error;
        if (why.empty() && tile.polyCount > params.maxPolys)
            why = "a tile has too many polygons; use a larger cellSize";
        if (why.empty() && tile.data &&
            dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr)))
            why = "detour tile add failed";
        if (!why.empty()) {
            freeFrom(i);
            mesh.reset();
            stats.polyCount = stats.vertexCount = stats.tileCount = 0;
            return why;
        }
        if (!tile.data) continue;
        stats.polyCount += tile.polyCount;
        stats.vertexCount += tile.vertexCount;
        ++stats.tileCount;
    }
    if (stats.polyCount == 0) {
        mesh.reset();
        return "no walkable surface";
    }
    return {};
}

bool NavMesh::Bake(const NavGeometry& geometry, const NavBakeSettings& s) {
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = ThreadCpuMs();
    Clear();
    impl_->settings = s;
    impl_->stats.triangleCount = geometry.triangleCount();
    if (const char* bad = CheckSettings(s)) return Fail(bad);
    if (geometry.empty()) return Fail("no geometry");

    float bmin[3], bmax[3];
    geometry.Bounds(bmin, bmax);
    if (const std::string bad = CheckGrid(bmin, bmax, s.cellSize); !bad.empty()) return Fail(bad);
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &width, &height);
    if (width < 1 || height < 1) return Fail("cellSize is larger than the level");
    impl_->stats.gridWidth = width;
    impl_->stats.gridHeight = height;

    const NavTileBuilder builder(geometry, s, bmin, bmax, kTileCells);
    double helperCpuMs = 0;
    std::vector<NavTile> tiles = BuildTiles(builder, helperCpuMs);
    const std::string failed = impl_->AddTiles(builder, tiles);
    if (!failed.empty()) return Fail(failed);

    const int nodes = std::clamp(impl_->stats.polyCount + 1, 2048, kMaxSearchNodes);
    std::unique_ptr<dtNavMeshQuery, NavFreer<dtFreeNavMeshQuery>> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(impl_->mesh.get(), nodes))) {
        Clear();
        return Fail("detour query init failed");
    }
    impl_->polys.resize(static_cast<size_t>(nodes));
    impl_->straight.resize(static_cast<size_t>(nodes + 2) * 3);
    impl_->query = std::move(query);
    impl_->stats.bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    impl_->stats.bakeCpuMilliseconds = ThreadCpuMs() - cpuStarted + helperCpuMs;

    char line[160];
    std::snprintf(line, sizeof line,
                  "nav bake: %d polygons in %d tiles from %d triangles in %.1f ms",
                  impl_->stats.polyCount, impl_->stats.tileCount, impl_->stats.triangleCount,
                  impl_->stats.bakeMilliseconds);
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
