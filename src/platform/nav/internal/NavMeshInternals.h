#pragma once
// Inside the navigation module and for the benchmarks that compare it with raw Detour;
// nothing else reaches under a NavMesh (scripts/check-layers.sh keeps it so).

#include <vector>

#include "platform/math/Vector3.h"

class dtNavMesh;

namespace hw {

class NavMesh;

struct NavMeshInternals {
    // The Detour mesh; null when not baked.
    static const dtNavMesh* DetourMesh(const NavMesh& nav);
    // The corners of every polygon of every tile, in Detour's order; none when not baked.
    static std::vector<std::vector<Vector3>> Polygons(const NavMesh& nav);
};

}  // namespace hw
