#include "platform/nav/NavModule.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"

namespace hw {

HW_EAGER_MODULE(NavModule);

NavModule::NavModule(World& world) : WorldModule(world) {}

NavModule::~NavModule() = default;

void NavModule::AnimationStep() {
    if (!mesh_.baked()) return;
    const float dt = world().time().deltaTime();
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(mesh_, dt);
}

bool NavModule::Bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    ResetAgentPaths();
    return mesh_.Bake(geometry, settings);
}

void NavModule::ClearMesh() {
    ResetAgentPaths();
    mesh_.Clear();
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
