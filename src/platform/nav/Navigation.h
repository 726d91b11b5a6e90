#pragma once
#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"

namespace hw {

// Queries on the navigation mesh of the current World's scene, for game code. Without a
// World or a baked mesh every query fails: Invalid paths, no samples, rays stopped at once.
struct Navigation {
    // True when the path is not Invalid.
    static bool CalculatePath(Vector3 from, Vector3 to, NavPath& path);
    static bool SamplePosition(Vector3 point, float maxDistance, NavHit& hit);
    // True when a mesh boundary stops the line first (see NavMesh::Raycast).
    static bool Raycast(Vector3 from, Vector3 to, NavHit& hit);
    // The current mesh; null when there is no World or nothing is baked.
    static const NavMesh* CurrentMesh();
};

}  // namespace hw
