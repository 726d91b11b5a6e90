#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/JsonFile.h"
#include "platform/core/SceneSettings.h"
#include "platform/core/WorldModule.h"
#include "platform/nav/NavMesh.h"

namespace hw {

class Collider;
class NavAgent;
class NavGeometry;
class ProjectSettings;

// The navigation of one World: the scene's navigation mesh and the agents that walk it.
// Each scene load bakes a mesh from the solid colliders of objects marked static on the
// project's walkable layers, door leaves (the "Door" layer) left out, with the scene's
// navigation settings. Agents move in the animation step, after the
// animation module has handed them the frame's root motion, hence the late order.
class NavModule : public WorldModule {
public:
    static constexpr int kOrder = 100;

    explicit NavModule(World& world);
    ~NavModule() override;

    int order() const override { return kOrder; }
    void AnimationStep() override;
    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;

    // Replaces the mesh (tests and tools; scenes bake their own at load). Agents lose
    // their paths, which belonged to the old mesh.
    bool Bake(const NavGeometry& geometry, const NavBakeSettings& settings = {});
    void ClearMesh();
    const NavMesh& mesh() const { return mesh_; }

    // What the scene's settings set, over the bake's defaults.
    static NavBakeSettings BakeSettingsFor(const NavigationSettings& scene);
    // The project's "walkableLayers" (layer names or numbers) as a mask; every layer when
    // the project names none. Unknown names are reported and skipped.
    static uint32_t WalkableLayers(const ProjectSettings& project);
    // The layers a bake reads: the walkable ones without the "Door" layer.
    static uint32_t BakeLayers(const ProjectSettings& project);

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    size_t agentCount() const { return agents_.size(); }

private:
    // The first collider with a triangle beyond the bake's reach, if any.
    static const Collider* FarCollider(const std::vector<Vector3>& vertices,
                                       const std::vector<int>& indices,
                                       const std::vector<const Collider*>& owners);
    void ResetAgentPaths();

    NavMesh mesh_;
    std::vector<NavAgent*> agents_;  // enabled agents, in the order they were enabled
};

}  // namespace hw
