#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Vector3.h"

namespace hw {

class NavGeometry;

// How a tile's walkable cells are grouped into regions before they become polygons.
// Watershed gives the best polygons; monotone skips the distance field and its regions do
// not wrap round obstacles, so a wide floor among many obstacles bakes faster, at
// the price of long thin polygons and somewhat longer paths.
enum class NavPartition { Watershed, Monotone };

// Defaults suit the rooms of a house: a 0.3 m agent passes a 0.8 m doorway, and a
// 0.35 m climb takes stair steps that the character capsule (0.3 m step) can take.
struct NavBakeSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float maxClimb = 0.35f;
    float maxSlope = 45.0f;  // degrees
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    // Walkable patches smaller than this (after the agent radius is taken off) are dropped.
    float minRegionArea = 0.25f;  // m²
    // Regions smaller than this are merged into neighbours when possible.
    float mergeRegionArea = 4.0f;  // m²
    float maxEdgeLength = 12.0f;   // m
    // How far the surface may deviate from the true geometry, in cells.
    float maxSimplificationError = 1.3f;
    // Height detail: sample spacing in cells (below 1 disables it) and error in cell heights.
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
    NavPartition partition = NavPartition::Watershed;
};

struct NavBakeStats {
    int triangleCount = 0;  // input triangles
    int polyCount = 0;
    int vertexCount = 0;
    int tileCount = 0;  // tiles with something walkable
    int gridWidth = 0;  // cells
    int gridHeight = 0;
    double bakeMilliseconds = 0;
    double bakeCpuMilliseconds = 0;  // of every thread the bake ran on
};

// Complete reaches the goal; Partial ends at the reachable point nearest to it (goal on
// the mesh but not connected to the start); Invalid has no corners (start or goal not
// near the mesh, or no mesh).
enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vector3> corners;  // from the start on the mesh to the (reached) goal

    void Clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
};

struct NavHit {
    Vector3 position;
    Vector3 normal;  // Raycast: the boundary edge's normal, pointing back towards the ray
    float distance = 0;
    bool hit = false;
};

// A tiled navigation mesh baked with Recast (tiles on several threads) and queried with
// Detour. Queries share
// one search buffer: use a NavMesh from one thread only.
class NavMesh {
public:
    // Limits checked before anything is allocated: geometry beyond this distance from the
    // origin (m), and grids of more cells than this, fail the bake.
    static constexpr float kMaxCoordinate = 10000.0f;
    static constexpr double kMaxGridCells = 1 << 24;

    NavMesh();
    ~NavMesh();
    // A moved-from NavMesh may only be assigned to or destroyed.
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces any previous mesh. False (and no mesh) when the settings are unusable, the
    // geometry has no walkable surface or the back end fails; the reason goes to Diag.
    bool Bake(const NavGeometry& geometry, const NavBakeSettings& settings = {});
    void Clear();
    bool baked() const;
    const NavBakeSettings& settings() const;
    const NavBakeStats& stats() const;

    // Start and goal are taken to the nearest mesh point within queryExtents().
    NavPath CalculatePath(Vector3 from, Vector3 to) const;
    // Same, reusing `path`'s storage; returns true when the path is not Invalid.
    bool CalculatePath(Vector3 from, Vector3 to, NavPath& path) const;

    // Nearest point of the mesh within `maxDistance` of `point`.
    bool SamplePosition(Vector3 point, float maxDistance, NavHit& hit) const;

    // Walks a straight line over the surface from `from` towards `to`. True when a mesh
    // boundary stops it first (hit.position there); false when it gets through (hit.position
    // is `to` on the surface). A start off the mesh counts as stopped at once.
    bool Raycast(Vector3 from, Vector3 to, NavHit& hit) const;

    // Slides from `from` towards `to` over the surface, stopping at boundaries, and returns
    // the reached point at the surface's height. Meant for per-frame steps (it searches only
    // a few polygons). Nothing when `from` is not near the mesh.
    std::optional<Vector3> MoveAlongSurface(Vector3 from, Vector3 to) const;

    // Half extents of the box in which start and goal points look for the mesh; until set,
    // twice the agent radius across and the agent height up and down.
    Vector3 queryExtents() const;
    void SetQueryExtents(Vector3 halfExtents);

private:
    friend struct NavMeshInternals;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hw
