#pragma once
#include <string>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavRecastMemory.h"
#include "platform/nav/NavSolidBox.h"

struct rcConfig;
struct rcContext;
struct rcHeightfield;
struct rcPolyMesh;
struct rcPolyMeshDetail;

namespace hw {

class NavGeometry;

// One baked tile: Detour tile data, owned by whoever holds it until a mesh takes it, or the
// reason it failed. A tile with nothing walkable has no data and no error.
struct NavTile {
    unsigned char* data = nullptr;
    int size = 0;
    int polyCount = 0;
    int vertexCount = 0;
    std::string error;
};

// Cuts a level into square tiles and bakes each with Recast. Tiles read only what the
// builder holds, so several may be built at once from different threads.
class NavTileBuilder {
public:
    // `bmin`/`bmax` bound the geometry; `tileCells` is a tile's side in cells.
    NavTileBuilder(const NavGeometry& geometry, const NavBakeSettings& settings, const float* bmin,
                   const float* bmax, int tileCells);

    int tilesX() const { return tilesX_; }
    int tilesZ() const { return tilesZ_; }
    float tileWidth() const { return tileCells_ * settings_.cellSize; }
    const float* origin() const { return bmin_; }

    NavTile Build(int tx, int tz) const;

    // Build's first steps, open so that tests can run Recast's own passes on a real tile:
    // the tile's Recast settings, and its solid heightfield (created for those settings)
    // filled with the tile's triangles and boxes; false when Recast runs out of memory.
    rcConfig TileConfig(int tx, int tz) const;
    bool FillSolid(rcContext& ctx, const rcConfig& cfg, int tx, int tz, rcHeightfield& solid) const;

    // Lengths to whole voxels. The small slack keeps e.g. 0.35 / 0.05 from flooring to 6 in
    // float arithmetic, which would silently lower the climb by a whole cell.
    static int VoxelsUp(float length, float cell);
    static int VoxelsDown(float length, float cell);

private:
    void BucketTriangles(const NavGeometry& geometry);
    template <class Visit>
    void ForEachTileNear(float minX, float maxX, float minZ, float maxZ, Visit visit) const;
    NavTile Package(rcPolyMesh& pmesh, rcPolyMeshDetail* dmesh, int tx, int tz,
                    const rcConfig& cfg) const;

    NavBakeSettings settings_;
    float bmin_[3];
    float bmax_[3];
    int tileCells_;
    int borderCells_;
    int tilesX_;
    int tilesZ_;
    std::vector<float> verts_;
    std::vector<int> indices_;
    std::vector<unsigned char> areas_;        // per triangle: walkable by slope or not
    std::vector<std::vector<int>> tileTris_;  // per tile, the triangles it rasterises
    std::vector<NavSolidBox> solids_;
    std::vector<std::vector<int>> tileSolids_;  // per tile, the solids it fills
    std::vector<int> sideOf_;                   // per triangle: the solid it is a side of, or -1
};

}  // namespace hw
