#include "platform/nav/NavModule.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/physics/PhysicsWorld.h"

namespace hw {

HW_EAGER_MODULE(NavModule);

NavModule::NavModule(World& world) : WorldModule(world) {}

NavModule::~NavModule() = default;

void NavModule::AnimationStep() {
    if (!mesh_.baked()) return;
    const float dt = world().time().deltaTime();
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(mesh_, dt);
}

void NavModule::SceneLoaded(Scene& scene) {
    const NavBakeSettings settings = BakeSettingsFor(scene.settings());
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    world().Module<PhysicsWorld>().CollectStaticTriangles(WalkableLayers(world().project()),
                                                          vertices, indices);
    NavGeometry geometry;
    geometry.AddTriangles(vertices, indices);
    const std::string what = "nav: scene \"" + scene.name() + "\": ";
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

NavBakeSettings NavModule::BakeSettingsFor(const nlohmann::json& sceneSettings) {
    NavBakeSettings s;
    const auto block = sceneSettings.find("navigation");
    if (block == sceneSettings.end()) return s;
    if (!block->is_object()) {
        Log::Diag("nav settings: \"navigation\" must be an object; using the defaults");
        return s;
    }
    const std::pair<const char*, float*> keys[] = {
        {"agentRadius", &s.agentRadius}, {"agentHeight", &s.agentHeight},
        {"maxClimb", &s.maxClimb},       {"maxSlope", &s.maxSlope},
        {"cellSize", &s.cellSize},       {"cellHeight", &s.cellHeight},
    };
    for (const auto& [key, value] : block->items()) {
        auto known = std::find_if(std::begin(keys), std::end(keys),
                                  [&](const auto& k) { return key == k.first; });
        if (known == std::end(keys)) {
            Log::Diag("nav settings: unknown key \"" + key + "\" ignored");
        } else if (!value.is_number()) {
            Log::Diag("nav settings: \"" + key + "\" must be a number; using the default");
        } else {
            *known->second = value.get<float>();
        }
    }
    return s;
}

uint32_t NavModule::WalkableLayers(const ProjectSettings& project) {
    const auto list = project.raw().find("walkableLayers");
    if (list == project.raw().end()) return ~0u;
    if (!list->is_array()) {
        Log::Diag("nav: \"walkableLayers\" must be a list of layers; walking on every layer");
        return ~0u;
    }
    uint32_t mask = 0;
    for (const auto& entry : *list) {
        int layer = -1;
        if (entry.is_string()) layer = project.NameToLayer(entry.get<std::string>());
        if (entry.is_number_integer() && entry.get<int>() >= 0 && entry.get<int>() < 32)
            layer = entry.get<int>();
        if (layer < 0)
            Log::Diag("nav: walkable layer " + entry.dump() + " is not a layer; skipped");
        else
            mask |= 1u << layer;
    }
    return mask;
}

void NavModule::ResetAgentPaths() {
    for (NavAgent* agent : agents_) agent->ResetPath();
}

void NavModule::Register(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
}

void NavModule::Unregister(NavAgent& agent) {
    std::erase(agents_, &agent);
}

}  // namespace hw
