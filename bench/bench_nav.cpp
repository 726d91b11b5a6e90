// Bake and path cost on a house-sized level, and the same path asked of Detour directly so
// that the wrapper's overhead shows as a ratio.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "DetourNode.h"
#include "GeneratedLevel.h"
#include "NavHouse.h"
#include "ProcessCpu.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/internal/NavMeshInternals.h"

namespace {

using hw::NavGeometry;
using hw::NavMesh;
using hw::Vector3;

using bench::House;

// Built on the first call and then shared, so the bake and path benchmarks work on the same
// geometry and the same two end points.
const House& TheHouse() {
    static const House house;
    return house;
}

// The library may call a benchmark function several times while it settles the iteration count.
// The static mesh keeps those calls from baking again, and the first bake happens before the
// caller's timed loop.
const NavMesh& BakedHouse() {
    static NavMesh nav;
    if (!nav.baked()) nav.Bake(TheHouse().geometry);
    return nav;
}

void BM_Bake(benchmark::State& state) {
    const House& house = TheHouse();
    // Declared outside the loop, so later iterations bake again into a mesh object that already
    // holds a result.
    NavMesh nav;
    const double cpuStart = hw::bench::ProcessCpuMs();
    for (auto _ : state) {
        if (!nav.Bake(house.geometry)) {
            state.SkipWithError("bake failed");
            return;
        }
    }
    // The bake's tiles run on helper threads that the CPU column leaves out.
    state.counters["processCpuMs"] = benchmark::Counter(hw::bench::ProcessCpuMs() - cpuStart,
                                                        benchmark::Counter::kAvgIterations);
    state.counters["boxes"] = static_cast<double>(house.boxes.size());
    state.counters["triangles"] = nav.stats().triangleCount;
    state.counters["polys"] = nav.stats().polyCount;
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMillisecond);

// The static part of the generated 10,000-object level (its floor and 6,000 boxes), baked
// with the scene's own settings (monotone regions, no height detail) at the cell size in
// centimetres given as the argument.
void BM_BakeGeneratedFloor(benchmark::State& state) {
    // Static, so the geometry is generated once for the four cell sizes and stays out of the
    // timing.
    static const NavGeometry floor = hw::bench::GeneratedLevel::NavFloor(10000);
    hw::NavBakeSettings settings;
    // An argument of 15 becomes 0.15. Going from 30 to 15 puts about four times as many cells on
    // the same floor.
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    settings.partition = hw::NavPartition::Monotone;
    settings.detailSampleDistance = 0;
    NavMesh nav;
    const double cpuStart = hw::bench::ProcessCpuMs();
    for (auto _ : state) {
        if (!nav.Bake(floor, settings)) {
            state.SkipWithError("bake failed");
            return;
        }
    }
    // The process total is divided by the iterations: 600 ms over 4 bakes reports 150.
    state.counters["processCpuMs"] = benchmark::Counter(hw::bench::ProcessCpuMs() - cpuStart,
                                                        benchmark::Counter::kAvgIterations);
    state.counters["tiles"] = nav.stats().tileCount;
    state.counters["polys"] = nav.stats().polyCount;
}
BENCHMARK(BM_BakeGeneratedFloor)->Arg(10)->Arg(15)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_PathNavMesh(benchmark::State& state) {
    const House& house = TheHouse();
    const NavMesh& nav = BakedHouse();
    // Reused by each call, so storage it already holds can serve again; BM_PathNavMeshFresh
    // measures the other case.
    hw::NavPath path;
    for (auto _ : state) {
        nav.CalculatePath(house.from, house.to, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    // One check after the loop is enough, because each iteration asks for the same path.
    if (path.status != hw::NavPathStatus::Complete) state.SkipWithError("path not complete");
    state.counters["corners"] = static_cast<double>(path.corners.size());
    // Sums the gaps between neighbouring corners: (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. With
    // fewer than two corners the length stays 0.
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    state.counters["length"] = length;
}
BENCHMARK(BM_PathNavMesh)->Unit(benchmark::kMicrosecond);

// Same, with a fresh path each time, as a caller that keeps no path around would do.
void BM_PathNavMeshFresh(benchmark::State& state) {
    const House& house = TheHouse();
    const NavMesh& nav = BakedHouse();
    for (auto _ : state) {
        // Made and destroyed inside the loop, so its allocations are part of the time.
        hw::NavPath path = nav.CalculatePath(house.from, house.to);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_PathNavMeshFresh)->Unit(benchmark::kMicrosecond);

// Does by hand the steps of a Detour path query, on the mesh, end points and search extents of
// BM_PathNavMesh, so that the two times can be divided.
void BM_PathDetour(benchmark::State& state) {
    const House& house = TheHouse();
    const NavMesh& nav = BakedHouse();
    const dtNavMesh* mesh = hw::NavMeshInternals::DetourMesh(nav);
    // One node more than there are polygons, held between 2048 and 65535: 500 polygons give 2048,
    // 3000 give 3001. Detour refuses a larger pool.
    const int nodes = std::clamp(nav.stats().polyCount + 1, 2048, 65535);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, nodes);
    dtQueryFilter filter;
    const Vector3 e = nav.queryExtents();
    const float ext[3] = {e.x, e.y, e.z};
    const float from[3] = {house.from.x, house.from.y, house.from.z};
    const float to[3] = {house.to.x, house.to.y, house.to.z};
    std::vector<dtPolyRef> polys(static_cast<size_t>(nodes));
    // Three floats a point, with room for two points beyond the node count: 2048 nodes give 2050
    // points, or 6150 floats. The findStraightPath call below must be given the same limit.
    std::vector<float> straight(static_cast<size_t>(nodes + 2) * 3);
    int corners = 0;
    for (auto _ : state) {
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], goal[3];
        // Detour searches between polygons, so both ends are first snapped to the nearest one
        // within the extents.
        query->findNearestPoly(from, ext, &filter, &startRef, start);
        query->findNearestPoly(to, ext, &filter, &endRef, goal);
        int count = 0;
        const dtStatus st =
            query->findPath(startRef, endRef, start, goal, &filter, polys.data(), &count, nodes);
        // When the search stops short of the goal's polygon, the goal moves to the closest point
        // on the last polygon reached, so that the straight path ends inside the corridor found.
        if (dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[count - 1] != endRef)
            query->closestPointOnPoly(polys[count - 1], goal, goal, nullptr);
        // Pulls the polygon corridor tight into corner points. Flags and polygon references are
        // not needed, hence the null pointers.
        query->findStraightPath(start, goal, polys.data(), count, straight.data(), nullptr, nullptr,
                                &corners, nodes + 2);
        benchmark::DoNotOptimize(straight.data());
    }
    // Both counters describe the last iteration, as findPath empties the node pool before each
    // search.
    state.counters["corners"] = corners;
    // A* cost follows the polygons it opens; tile seams add to them.
    state.counters["nodes"] = query->getNodePool()->getNodeCount();
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_PathDetour)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The two names must match the benchmark functions above, so renaming one means changing it
    // here too.
    return hw::bench::RunWithRatio(argc, argv,
                                   hw::bench::RatioReporter("BM_PathNavMesh", "BM_PathDetour",
                                                            "path overhead NavMesh / Detour"));
}
