#pragma once
// Inside the navigation module and for the benchmarks that compare it with raw Detour;
// nothing else reaches under a NavMesh (scripts/check-layers.sh keeps it so).

class dtNavMesh;

namespace hw {

class NavMesh;

struct NavMeshInternals {
    // The Detour mesh; null when not baked.
    static const dtNavMesh* DetourMesh(const NavMesh& nav);
};

}  // namespace hw
