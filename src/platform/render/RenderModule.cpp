/*
 * Gathers the components to draw into one list per type and passes itself to the back end.
 * RenderStep calls Collect, which rebuilds the lists, the main camera, its post-processing and the
 * canvases, and then Draw. Overlays, the stereo switch and the back end persist between frames.
 * The GlobalIllumination functions at the end store or count requests in the renderer and this
 * module; they draw nothing themselves.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>

#include "platform/core/FieldCodec.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ExactType.h"
#include "platform/render/GlobalIllumination.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"

namespace hw {

namespace {
// True means the type matched, even if the component is disabled and was not added. That ends the
// chain in Collect, so a disabled component is not tried against the remaining types.
template <class T>
bool Take(Component* c, std::vector<T*>& list) {
    T* t = AsExactly<T>(c);
    if (!t) return false;
    if (t->enabled()) list.push_back(t);
    return true;
}

}  // namespace

RenderModule::RenderModule(World& world) : WorldModule(world) {}
RenderModule::~RenderModule() = default;

void RenderModule::SetOverlay(const std::string& name, int order, Overlay draw) {
    // Removed before the new place is sought, so a name set again moves to its new order.
    std::erase_if(overlays_, [&](const NamedOverlay& o) { return o.name == name; });
    // Inserts after equal orders: 20 added to 10, 20, 30 lands between 20 and 30. This keeps the
    // list sorted, which the search itself relies on.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const NamedOverlay& n) { return o < n.order; });
    overlays_.insert(at, {name, order, std::move(draw)});
}

void RenderModule::RenderStep() {
    if (!backend_) return;  // nothing draws: keep headless frames free of the walk
    Collect();
    backend_->Draw(*this);
}

void RenderModule::Collect() {
    cameras_.clear();
    lights_.clear();
    meshes_.clear();
    sprites_.clear();
    texts_.clear();
    particles_.clear();
    probes_.clear();
    world().ForEachObject(
        [&](GameObject& go) {
            for (const auto& owned : go.components()) {
                Component* c = owned.get();
                // Stops at the first match, so a component enters at most one list.
                Take(c, meshes_) || Take(c, lights_) || Take(c, sprites_) || Take(c, texts_) ||
                    Take(c, particles_) || Take(c, probes_) || Take(c, cameras_);
            }
        },
        false);
    // The main camera is the first in hierarchy order on an object tagged "MainCamera".
    auto main = std::find_if(cameras_.begin(), cameras_.end(),
                             [](const Camera* c) { return c->CompareTag("MainCamera"); });
    main_ = main == cameras_.end() ? nullptr : *main;
    // Reset first, so that a frame without a main camera does not keep the previous frame's
    // pointer.
    post_ = nullptr;
    if (main_)
        for (PostProcessing* p : main_->gameObject().GetComponents<PostProcessing>())
            if (p->enabled()) {
                post_ = p;
                break;
            }
    // Must follow the search for the main camera, which needs hierarchy order. The stable sort
    // keeps that order among cameras of equal depth.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) {
                         return a->sortingOrder < b->sortingOrder;
                     });
    canvases_ = world().Module<CanvasSystem>().Collect();
}

RenderSettings RenderModule::settings() const {
    const SceneSettings& scene = world().activeScene().settings();
    return {scene.ambient.color, scene.fog.color, scene.fog.density,
            scene.ambient.ground.value_or(scene.ambient.color)};
}

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Destroys the previous back end. Setting null turns drawing off, as RenderStep then returns
    // early.
    backend_ = std::move(backend);
}

void GlobalIllumination::SetEmissive(Renderer& renderer, Color color) {
    renderer.giEmissive_ = color;
    // Counts each call, even when the colour is unchanged.
    ++renderer.world().Module<RenderModule>().emissiveChanges_;
}

void GlobalIllumination::UpdateEnvironment() {
    // Without a current world the request is dropped.
    if (World* w = World::Current()) ++w->Module<RenderModule>().environmentUpdates_;
}

}  // namespace hw
