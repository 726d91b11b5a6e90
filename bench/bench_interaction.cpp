// The interaction controller's view ray and focus logic for one frame in the fixture house,
// next to one bare ray query along the same line, so that the controller's own cost shows
// as a ratio.
#include <benchmark/benchmark.h>

#include <memory>

#include "RatioReporter.h"
#include "interaction/Interactions.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {

constexpr const char* kController = "Player/Body/UpperBody/Head/Main Camera/Interaction";

// The fixture house with the player in the hall; the view is placed by setting the camera's
// position and rotation.
struct House {
    std::unique_ptr<hw::World> world;
    ward::Interactions* controller = nullptr;
    hw::Camera* cam = nullptr;
    struct View {
        hw::Vector3 eye;
        hw::Quaternion rotation;
    };
    View atDrawer{{-4.3f, 1.62f, 1.2f}, hw::Quaternion::Euler(40, 270, 0)};
    View atDoor{{-1.2f, 1.62f, 0}, hw::Quaternion::Euler(0, 90, 0)};
    View atWall{{-1.2f, 1.62f, 0}, hw::Quaternion::Euler(0, 130, 0)};

    House() {
        hw::WorldOptions options;
        options.seed = 7;
        options.dataDir = "/tmp/hw-bench-interaction";
        world = std::make_unique<hw::World>(options);
        if (!world->LoadSceneNow("FixtureHouse").empty()) return;
        world->Steps(10);
        controller = world->Find(kController)->GetComponent<ward::Interactions>();
        cam = controller->cam.get();
    }
    void Look(const View& v) { cam->transform().SetPositionAndRotation(v.eye, v.rotation); }
    bool Focused(const char* name) const {
        return controller->lastRecognized && controller->lastRecognized->name() == name;
    }
};

House& TheHouse() {
    static House house;
    return house;
}

// Still looking at the drawer: the ray and the checks that keep the focus.
void BM_ControllerFocused(benchmark::State& state) {
    House& h = TheHouse();
    if (!h.controller) return state.SkipWithError("fixture house did not load");
    hw::World::Scope scope(*h.world);
    h.Look(h.atDrawer);
    h.controller->UpdateRecognition();
    for (auto _ : state) h.controller->UpdateRecognition();
    if (!h.Focused("Drawer")) state.SkipWithError("the drawer is not in focus");
}
BENCHMARK(BM_ControllerFocused)->Unit(benchmark::kMicrosecond);

// Looking at the locked door without its key: a refused focus is taken afresh every frame.
void BM_ControllerRefused(benchmark::State& state) {
    House& h = TheHouse();
    if (!h.controller) return state.SkipWithError("fixture house did not load");
    hw::World::Scope scope(*h.world);
    h.Look(h.atDoor);
    for (auto _ : state) h.controller->UpdateRecognition();
    if (!h.Focused("Door_Kitchen")) state.SkipWithError("the door is not in focus");
}
BENCHMARK(BM_ControllerRefused)->Unit(benchmark::kMicrosecond);

// Looking from the door to the wall and back: every frame a focus is taken or given up
// (reticle, caption, hands, hint).
void BM_ControllerSwitching(benchmark::State& state) {
    House& h = TheHouse();
    if (!h.controller) return state.SkipWithError("fixture house did not load");
    hw::World::Scope scope(*h.world);
    bool door = false;
    for (auto _ : state) {
        door = !door;
        h.Look(door ? h.atDoor : h.atWall);
        h.controller->UpdateRecognition();
    }
}
BENCHMARK(BM_ControllerSwitching)->Unit(benchmark::kMicrosecond);

void BM_BareRay(benchmark::State& state) {
    House& h = TheHouse();
    if (!h.controller) return state.SkipWithError("fixture house did not load");
    hw::World::Scope scope(*h.world);
    h.Look(h.atDrawer);
    const uint32_t mask = h.controller->layerMasks;
    hw::RaycastHit hit;
    for (auto _ : state) {
        const hw::Ray ray = h.cam->ViewportPointToRay(0.5f, 0.5f);
        benchmark::DoNotOptimize(hw::Physics::Raycast(ray, hit, 100.0f, mask));
    }
}
BENCHMARK(BM_BareRay)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return hw::bench::RunWithRatio(
        argc, argv,
        hw::bench::RatioReporter("BM_ControllerFocused", "BM_BareRay",
                                 "interaction controller frame / bare view ray"));
}
