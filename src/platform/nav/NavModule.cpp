/*
 * Turns a loaded scene's static colliders into a navigation mesh and steps the registered agents
 * over it. Loading gathers triangles and boxes into one geometry, rejects what lies too far out or
 * is empty, then bakes with the scene's settings over the defaults. Both ways of changing the
 * mesh, baking and clearing, reset the agents' paths first, so no agent keeps a path from the mesh
 * being replaced. Without a baked mesh the animation step does nothing, so agents may stay
 * registered between scenes.
 */
#include "platform/nav/NavModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hw {

HW_EAGER_MODULE(NavModule);

NavModule::NavModule(World& world) : WorldModule(world) {}

NavModule::~NavModule() = default;

void NavModule::AnimationStep() {
    if (!mesh_.baked()) return;
    const float dt = world().time().deltaTime();
    // The index and a size read afresh each turn stay usable if a Step changes the list, where a
    // range-for's iterators could dangle.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(mesh_, dt);
}

void NavModule::SceneLoaded(Scene& scene) {
    const NavBakeSettings settings = BakeSettingsFor(scene.settings().navigation);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<const Collider*> owners;
    std::vector<StaticBox> boxes;  // filled as solids by the bake
    world().Module<PhysicsWorld>().CollectStaticTriangles(
        BakeLayers(world().project()), vertices, indices,
        /*markedStaticOnly=*/true, &owners, &boxes);
    const std::string what = "nav: scene \"" + scene.name() + "\": ";
    NavGeometry geometry;
    geometry.AddTriangles(vertices, indices);
    for (const StaticBox& box : boxes) {
        geometry.AddBox(box.center, box.halfExtents, box.rotation);
        // Keeps owners parallel to the triangles: resize fills just the new slots. If 100
        // triangles are in and a box adds 12, slots 100 to 111 get its owner. It must therefore
        // run after each AddBox, before the next box.
        owners.resize(static_cast<size_t>(geometry.triangleCount()), box.owner);
    }
    if (const Collider* far = FarCollider(geometry.vertices(), geometry.indices(), owners)) {
        // Clears here because Bake is not reached, and an earlier mesh would otherwise stay in
        // use.
        ClearMesh();
        Log::Diag(what + "collider of \"" + far->gameObject().name() + "\" reaches beyond " +
                  std::to_string(static_cast<int>(NavMesh::kMaxCoordinate)) +
                  " m from the origin, no navigation mesh");
        return;
    }
    if (geometry.empty()) {
        ClearMesh();
        Log::Diag(what + "no static colliders on the walkable layers, no navigation mesh");
        return;
    }
    if (!Bake(geometry, settings)) {
        Log::Diag(what + "bake failed, no navigation mesh");
        return;
    }
    const NavBakeStats& st = mesh_.stats();
    char line[200];
    std::snprintf(line, sizeof line,
                  "%d polygons, %d vertices from %d triangles on a %dx%d grid in %.1f ms",
                  st.polyCount, st.vertexCount, st.triangleCount, st.gridWidth, st.gridHeight,
                  st.bakeMilliseconds);
    Log::Diag(what + line);
}

void NavModule::SceneUnloading(Scene&) {
    ClearMesh();
}

bool NavModule::Bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    ResetAgentPaths();
    return mesh_.Bake(geometry, settings);
}

void NavModule::ClearMesh() {
    ResetAgentPaths();
    mesh_.Clear();
}

NavBakeSettings NavModule::BakeSettingsFor(const NavigationSettings& scene) {
    NavBakeSettings s;
    // Pairs of references, so the loop below writes straight into s. A setting counts by being
    // present, not by its value: a detailSampleDistance of 0 replaces the default 6 and turns
    // height detail off.
    const std::pair<const std::optional<float>&, float&> fields[] = {
        {scene.agentRadius, s.agentRadius},
        {scene.agentHeight, s.agentHeight},
        {scene.maxClimb, s.maxClimb},
        {scene.maxSlope, s.maxSlope},
        {scene.cellSize, s.cellSize},
        {scene.cellHeight, s.cellHeight},
        {scene.detailSampleDistance, s.detailSampleDistance},
    };
    for (const auto& [set, value] : fields)
        if (set) value = *set;
    if (scene.monotonePartition)
        s.partition = *scene.monotonePartition ? NavPartition::Monotone : NavPartition::Watershed;
    return s;
}

uint32_t NavModule::WalkableLayers(const ProjectSettings& project) {
    const auto list = project.raw().find("walkableLayers");
    if (list == project.raw().end()) return ~0u;
    if (!list->is_array()) {
        Log::Diag("nav: \"walkableLayers\" must be a list of layers; walking on every layer");
        return ~0u;
    }
    // Starts empty, so an empty list walks on no layer, unlike a missing one. The entries 0 and 3
    // give 1 | 8 = 9.
    uint32_t mask = 0;
    for (const auto& entry : *list) {
        int layer = -1;
        if (entry.is_string()) layer = project.NameToLayer(entry.get<std::string>());
        // Numbers outside 0 to 31 have no bit in the mask; they leave layer at -1 and are reported
        // below.
        if (entry.is_number_integer() && entry.get<int>() >= 0 && entry.get<int>() < 32)
            layer = entry.get<int>();
        if (layer < 0)
            Log::Diag("nav: walkable layer " + entry.dump() + " is not a layer; skipped");
        else
            mask |= 1u << layer;
    }
    return mask;
}

const Collider* NavModule::FarCollider(const std::vector<Vector3>& vertices,
                                       const std::vector<int>& indices,
                                       const std::vector<const Collider*>& owners) {
    // Written as "within" and negated below, so that a NaN coordinate, which fails each
    // comparison, counts as far.
    auto near = [](float v) { return std::fabs(v) <= NavMesh::kMaxCoordinate; };
    for (size_t i = 0; i < indices.size(); ++i) {
        const Vector3& v = vertices[static_cast<size_t>(indices[i])];
        // Three indices make a triangle: index 7 belongs to triangle 2, hence owners[2].
        if (!(near(v.x) && near(v.y) && near(v.z))) return owners[i / 3];
    }
    return nullptr;
}

uint32_t NavModule::BakeLayers(const ProjectSettings& project) {
    // A closed door leaf must not cut the mesh: the zombies open doors themselves.
    const int door = project.NameToLayer("Door");
    // Without such a layer the bit is 0 and the mask passes unchanged; door layer 5 would clear
    // bit 32.
    const uint32_t doorBit = door >= 0 && door < 32 ? 1u << door : 0u;
    return WalkableLayers(project) & ~doorBit;
}

void NavModule::ResetAgentPaths() {
    for (NavAgent* agent : agents_) agent->ResetPath();
}

void NavModule::Register(NavAgent& agent) {
    // A second entry would step the agent twice a frame. The list holds plain pointers, so an
    // agent must be unregistered before it is destroyed.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
}

void NavModule::Unregister(NavAgent& agent) {
    std::erase(agents_, &agent);
}

}  // namespace hw
