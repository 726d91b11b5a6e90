#pragma once
// Level pieces shared by the navigation tests.
#include <cmath>
#include <filesystem>

#include "platform/core/World.h"
#include "platform/nav/NavGeometry.h"

namespace hw::test {

inline std::filesystem::path TempDir() {
    return std::filesystem::temp_directory_path() / "hw-nav-tests";
}

inline WorldOptions Options() {
    WorldOptions o;
    o.seed = 1;
    o.dataDir = TempDir().string();
    return o;
}

// A slab whose top face is at `top`.
inline void AddFloor(NavGeometry& g, float minX, float maxX, float minZ, float maxZ,
                     float top = 0) {
    g.AddBox({(minX + maxX) / 2, top - 0.1f, (minZ + maxZ) / 2},
             {(maxX - minX) / 2, 0.1f, (maxZ - minZ) / 2});
}

// 10 x 10 m floor around the origin, split along z = 0 by a 2 m high wall that leaves a
// 2 m gap at the +x end.
constexpr float kWallEndX = 3.0f;
inline NavGeometry WalledFloor() {
    NavGeometry g;
    AddFloor(g, -5, 5, -5, 5);
    g.AddBox({(-5 + kWallEndX) / 2, 1, 0}, {(kWallEndX + 5) / 2, 1, 0.1f});
    return g;
}

// Same floor with no wall.
inline NavGeometry OpenFloor() {
    NavGeometry g;
    AddFloor(g, -5, 5, -5, 5);
    return g;
}

// Flat surfaces come out within half a cell height (0.05 m by default) of the geometry.
constexpr float kHeightTolerance = 0.03f;

inline float HorizontalDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace hw::test
