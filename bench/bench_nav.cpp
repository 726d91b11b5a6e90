// Bake and path cost on a house-sized level, and the same path asked of Detour directly so
// that the wrapper's overhead shows as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

namespace {

using hw::NavGeometry;
using hw::NavMesh;
using hw::Quaternion;
using hw::Vector3;

constexpr int kCells = 6;  // 6 x 6 rooms and corridor cells over 40 x 40 m
constexpr float kSize = 40.0f;
constexpr float kCell = kSize / kCells;
constexpr float kWallHeight = 2.6f;
constexpr float kWallHalfThickness = 0.1f;
constexpr float kDoorHalfWidth = 0.5f;
constexpr int kCorridorRow = 2;
constexpr int kCorridorColumn = 3;

bool IsCorridor(int cx, int cz) {
    return cx == kCorridorColumn || cz == kCorridorRow;
}

// A deterministic house: outer walls, inner walls with a doorway in the middle of each,
// open corridors along one row and one column, furniture along the room walls and a flight
// of steps up to a landing.
struct House {
    NavGeometry geometry;
    int boxes = 0;
    Vector3 from, to;

    void Box(Vector3 c, Vector3 h, Quaternion q = Quaternion::identity()) {
        geometry.AddBox(c, h, q);
        ++boxes;
    }

    // Wall along x (alongX) or z from `a` to `b` at `at`, optionally with a doorway.
    void Wall(bool alongX, float at, float a, float b, bool door) {
        auto piece = [&](float p0, float p1) {
            const float mid = (p0 + p1) / 2, half = (p1 - p0) / 2;
            if (alongX)
                Box({mid, kWallHeight / 2, at}, {half, kWallHeight / 2, kWallHalfThickness});
            else
                Box({at, kWallHeight / 2, mid}, {kWallHalfThickness, kWallHeight / 2, half});
        };
        const float mid = (a + b) / 2;
        if (door) {
            piece(a, mid - kDoorHalfWidth);
            piece(mid + kDoorHalfWidth, b);
        } else {
            piece(a, b);
        }
    }

    House() {
        Box({kSize / 2, -0.1f, kSize / 2}, {kSize / 2, 0.1f, kSize / 2});
        for (int line = 0; line <= kCells; ++line) {
            const float at = line * kCell;
            for (int seg = 0; seg < kCells; ++seg) {
                const float a = seg * kCell, b = a + kCell;
                const bool outer = line == 0 || line == kCells;
                // Wall along x between rows line-1 and line, in column seg.
                if (outer ||
                    !(IsCorridor(seg, line - 1) && IsCorridor(seg, line) && seg == kCorridorColumn))
                    Wall(true, at, a, b, !outer);
                // Wall along z between columns line-1 and line, in row seg.
                if (outer ||
                    !(IsCorridor(line - 1, seg) && IsCorridor(line, seg) && seg == kCorridorRow))
                    Wall(false, at, a, b, !outer);
            }
        }
        uint32_t seed = 12345;
        auto rnd = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
        };
        for (int cz = 0; cz < kCells; ++cz) {
            for (int cx = 0; cx < kCells; ++cx) {
                if (IsCorridor(cx, cz)) continue;
                const float x0 = cx * kCell, z0 = cz * kCell;
                for (int k = 0; k < 7; ++k) {
                    // Against one of the four walls, near a corner, clear of the doorways.
                    const Vector3 h{rnd(0.2f, 0.6f), rnd(0.2f, 1.0f), rnd(0.2f, 0.6f)};
                    const float along = rnd(0.3f, 1.8f) + 0.6f;
                    const float fromCorner = rnd(0, 1) < 0.5f ? along : kCell - along;
                    const float off = kWallHalfThickness + 0.65f;
                    Vector3 c;
                    switch (k % 4) {
                        case 0:
                            c = {x0 + fromCorner, h.y, z0 + off};
                            break;
                        case 1:
                            c = {x0 + fromCorner, h.y, z0 + kCell - off};
                            break;
                        case 2:
                            c = {x0 + off, h.y, z0 + fromCorner};
                            break;
                        default:
                            c = {x0 + kCell - off, h.y, z0 + fromCorner};
                            break;
                    }
                    Box(c, h, Quaternion::Euler(0, rnd(-25, 25), 0));
                }
            }
        }
        // Steps up to a landing in the corridor crossing.
        const float sx = kCorridorColumn * kCell + 1, sz = kCorridorRow * kCell + 1;
        for (int i = 0; i < 5; ++i) {
            const float top = 0.18f * (i + 1);
            Box({sx + 0.15f + 0.3f * i, top / 2, sz + 0.6f}, {0.15f, top / 2, 0.6f});
        }
        Box({sx + 1.5f + 0.6f, 0.45f, sz + 0.6f}, {0.6f, 0.45f, 0.6f});

        from = {kCell * 0.5f, 0, kCell * 0.5f};
        to = {kSize - kCell * 0.5f, 0, kSize - kCell * 0.5f};
    }
};

const House& TheHouse() {
    static const House house;
    return house;
}

const NavMesh& BakedHouse() {
    static NavMesh nav;
    if (!nav.baked()) nav.Bake(TheHouse().geometry);
    return nav;
}

void BM_Bake(benchmark::State& state) {
    const House& house = TheHouse();
    NavMesh nav;
    for (auto _ : state) {
        if (!nav.Bake(house.geometry)) {
            state.SkipWithError("bake failed");
            return;
        }
    }
    state.counters["boxes"] = house.boxes;
    state.counters["triangles"] = nav.stats().triangleCount;
    state.counters["polys"] = nav.stats().polyCount;
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMillisecond);

void BM_PathNavMesh(benchmark::State& state) {
    const House& house = TheHouse();
    const NavMesh& nav = BakedHouse();
    hw::NavPath path;
    for (auto _ : state) {
        nav.CalculatePath(house.from, house.to, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    if (path.status != hw::NavPathStatus::Complete) state.SkipWithError("path not complete");
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathNavMesh)->Unit(benchmark::kMicrosecond);

// Same, with a fresh path each time, as a caller that keeps no path around would do.
void BM_PathNavMeshFresh(benchmark::State& state) {
    const House& house = TheHouse();
    const NavMesh& nav = BakedHouse();
    for (auto _ : state) {
        hw::NavPath path = nav.CalculatePath(house.from, house.to);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_PathNavMeshFresh)->Unit(benchmark::kMicrosecond);

void BM_PathDetour(benchmark::State& state) {
    const House& house = TheHouse();
    const NavMesh& nav = BakedHouse();
    const dtNavMesh* mesh = nav.detourMesh();
    const int nodes = std::clamp(nav.stats().polyCount + 1, 2048, 65535);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, nodes);
    dtQueryFilter filter;
    const Vector3 e = nav.queryExtents();
    const float ext[3] = {e.x, e.y, e.z};
    const float from[3] = {house.from.x, house.from.y, house.from.z};
    const float to[3] = {house.to.x, house.to.y, house.to.z};
    std::vector<dtPolyRef> polys(static_cast<size_t>(nodes));
    std::vector<float> straight(static_cast<size_t>(nodes + 2) * 3);
    int corners = 0;
    for (auto _ : state) {
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], goal[3];
        query->findNearestPoly(from, ext, &filter, &startRef, start);
        query->findNearestPoly(to, ext, &filter, &endRef, goal);
        int count = 0;
        const dtStatus st =
            query->findPath(startRef, endRef, start, goal, &filter, polys.data(), &count, nodes);
        if (dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[count - 1] != endRef)
            query->closestPointOnPoly(polys[count - 1], goal, goal, nullptr);
        query->findStraightPath(start, goal, polys.data(), count, straight.data(), nullptr, nullptr,
                                &corners, nodes + 2);
        benchmark::DoNotOptimize(straight.data());
    }
    state.counters["corners"] = corners;
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_PathDetour)->Unit(benchmark::kMicrosecond);

// Prints the path overhead of our layer over Detour after the table (median of the
// repetitions when --benchmark_repetitions is given).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double ours = Median("BM_PathNavMesh"), raw = Median("BM_PathDetour");
        if (ours > 0 && raw > 0) std::printf("path overhead NavMesh / Detour: %.3f\n", ours / raw);
    }

private:
    double Median(const std::string& name) {
        std::vector<double>& t = times_[name];
        if (t.empty()) return 0;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
