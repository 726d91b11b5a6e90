#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/AssetCache.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectFinder.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSwitcher.h"
#include "platform/core/Time.h"
#include "platform/core/TransformWatch.h"
#include "platform/core/WorldModule.h"

namespace hw {

class Prefab;

struct WorldOptions {
    std::optional<uint32_t> seed;  // none: a random seed
    std::string dataDir;           // empty: the XDG data folder
    std::string assetsDir;         // empty: the game's assets folder
    bool headless = true;
};

// One run of the engine: time, scenes, objects, routines, modules and the frame loop.
// Tests make a fresh World each; nothing global outlives it.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World that the static helpers (Time, Log, Random, finds) reach on this thread.
    static World* Current();
    // Makes `world` current for a scope; the constructor makes a new World current.
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();

    private:
        World* previous_;
    };

    // --- the frame loop
    void Step(double unscaledDelta = 1.0 / 60.0) { loop_.Step(unscaledDelta); }
    void Steps(int frames, double unscaledDelta = 1.0 / 60.0);
    // Runs at the start of every frame, after time advances and before input's snapshot.
    void AddFrameBeginHook(std::function<void()> hook) { loop_.AddFrameBeginHook(std::move(hook)); }
    long frameCount() const { return loop_.frameCount(); }

    TimeState& time() { return time_; }
    LogBook& log() { return log_; }
    RandomState& random() { return random_; }
    ApplicationState& app() { return app_; }
    const ProjectSettings& project() const { return project_; }
    AssetCache& assets() { return assets_; }
    RoutineScheduler& routines() { return routines_; }
    const std::string& assetsDir() const { return assetsDir_; }
    bool headless() const { return headless_; }

    // --- objects
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Takes effect at the end of the frame (children included).
    void Destroy(GameObject& object) { lifecycle_.Destroy(object); }
    void Destroy(Component& component) { lifecycle_.Destroy(component); }
    // After `seconds` of scaled time, at the end of the first frame that reaches it; the
    // World keeps the timer, so it runs even if the caller is destroyed first.
    void Destroy(GameObject& object, double seconds);
    void Destroy(Component& component, double seconds);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Where scene building makes its objects; nothing else needs it.
    SceneConstruction& construction() { return lifecycle_; }
    // Changes whenever a search by tag, activity or component may find something else, so
    // that a search asked every frame can keep its answer until then.
    uint64_t hierarchyVersion() const { return lifecycle_.version(); }
    // The transforms the physics world follows, and which of them changed.
    TransformWatch& transformWatch() { return transformWatch_; }

    // Visits objects in hierarchy order: loaded scenes, then the persistent scene.
    void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
        finder_.ForEachObject(visit, includeInactive);
    }
    GameObject* Find(std::string_view nameOrPath) const { return finder_.Find(nameOrPath); }
    GameObject* FindWithTag(std::string_view tag) const { return finder_.FindWithTag(tag); }
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const {
        return finder_.FindAllWithTag(tag);
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // --- scenes
    Scene& activeScene() { return scenes_.activeScene(); }
    Scene& persistentScene() { return scenes_.persistentScene(); }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const {
        return scenes_.loadedScenes();
    }
    // Loads now, replacing the loaded scenes; returns an error message, empty on success.
    std::string LoadSceneNow(const std::string& nameOrPath) { return scenes_.LoadNow(nameOrPath); }
    // The same for a scene file at `path`, whatever its extension.
    std::string LoadSceneFileNow(const std::string& path) { return scenes_.LoadFileNow(path); }
    // Single-mode load carried out at the end of this frame.
    void LoadScene(const std::string& nameOrPath) { scenes_.RequestLoad(nameOrPath); }
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& nameOrPath) {
        return scenes_.RequestAsyncLoad(nameOrPath);
    }
    // A scene opened from a file answers to its own "scene" name afterwards.
    void RegisterScenePath(const std::string& name, const std::string& path) {
        scenes_.RegisterPath(name, path);
    }
    std::string ScenePath(const std::string& nameOrPath) const {
        return scenes_.PathOf(nameOrPath);
    }
    // The last load that failed at the end of a frame ("" if none); the runners stop on it.
    const std::string& loadError() const { return scenes_.loadError(); }

    // --- modules
    template <class M>
    M& Module();
    template <class M>
    M* FindModule() const;
    using ModuleFactory = std::function<std::unique_ptr<WorldModule>(World&)>;
    // Modules registered here exist in every World from its construction.
    static bool RegisterEagerModule(std::type_index type, ModuleFactory factory);
    // Visits the modules in their order.
    void ForEachModule(const std::function<void(WorldModule&)>& f);

    // --- application
    void Quit() { app_.quitRequested = true; }
    bool quitRequested() const { return app_.quitRequested; }
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

private:
    // The objects report their changes to the lifecycle; the frame loop ends the frame.
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class FrameLoop;
    ObjectLifecycle& lifecycle() { return lifecycle_; }
    void EndFrame();
    WorldModule& AddModule(std::type_index type, std::unique_ptr<WorldModule> module);

    World* previous_;
    bool headless_;
    std::string assetsDir_;
    TimeState time_;
    LogBook log_;
    RandomState random_;
    ApplicationState app_;
    ProjectSettings project_;
    AssetCache assets_;
    RoutineScheduler routines_;
    TransformWatch transformWatch_;  // outlives the objects, which report to it to the end
    FrameLoop loop_;
    ObjectLifecycle lifecycle_;
    SceneSwitcher scenes_;
    ObjectFinder finder_;
    std::vector<std::unique_ptr<WorldModule>> modules_;
    std::unordered_map<std::type_index, WorldModule*> moduleIndex_;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    return static_cast<T*>(
        finder_.FindComponent(typeid(T), includeInactive,
                              [](GameObject& go) -> Component* { return go.GetComponent<T>(); }));
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class M>
M& World::Module() {
    if (M* m = FindModule<M>()) return *m;
    return static_cast<M&>(AddModule(typeid(M), std::make_unique<M>(*this)));
}

template <class M>
M* World::FindModule() const {
    auto it = moduleIndex_.find(typeid(M));
    return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
}

// Registers module M to be created in every World; put it in M's source file.
#define HW_EAGER_MODULE(M)                                                  \
    static const bool hwEagerModule_##M = ::hw::World::RegisterEagerModule( \
        typeid(M), [](::hw::World& w) { return std::make_unique<M>(w); })

}  // namespace hw
