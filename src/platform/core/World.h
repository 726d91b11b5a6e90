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
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/WorldModule.h"

namespace hw {

class Prefab;

struct WorldOptions {
    std::optional<uint32_t> seed;  // none: a random seed
    std::string dataDir;           // empty: the XDG data folder
    std::string assetsDir;         // empty: the game's assets folder
    bool headless = true;
};

// A background scene load: progress over frames, done once its scene is active.
struct AsyncLoad {
    std::string scene;
    float progress = 0;
    bool isDone = false;
    std::string error;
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
    void Step(double unscaledDelta = 1.0 / 60.0);
    void Steps(int frames, double unscaledDelta = 1.0 / 60.0);
    // Runs at the start of every frame, after time advances and before input's snapshot.
    void AddFrameBeginHook(std::function<void()> hook);
    long frameCount() const { return frame_; }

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
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

    // Visits objects in hierarchy order: loaded scenes, then the persistent scene.
    void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // --- scenes
    Scene& activeScene() { return *scenes_.back(); }
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    // Loads now, replacing the loaded scenes; returns an error message, empty on success.
    std::string LoadSceneNow(const std::string& nameOrPath);
    // Single-mode load carried out at the end of this frame.
    void LoadScene(const std::string& nameOrPath);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& nameOrPath);
    // A scene opened from a file answers to its own "scene" name afterwards.
    void RegisterScenePath(const std::string& name, const std::string& path);
    std::string ScenePath(const std::string& nameOrPath) const;
    // The last load that failed at the end of a frame ("" if none); the runners stop on it.
    const std::string& loadError() const { return loadError_; }

    // --- modules
    template <class M>
    M& Module();
    template <class M>
    M* FindModule() const;
    using ModuleFactory = std::function<std::unique_ptr<WorldModule>(World&)>;
    // Modules registered here exist in every World from its construction.
    static bool RegisterEagerModule(std::type_index type, ModuleFactory factory);

    // --- application
    void Quit() { app_.quitRequested = true; }
    bool quitRequested() const { return app_.quitRequested; }
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // --- engine-internal
    uint64_t routinePhase() const { return routinePhase_; }
    void BeginRoutinePhase() { ++routinePhase_; }
    void AddRoot(GameObject& object, Scene* scene);
    void RemoveRoot(GameObject& object);
    void OnParentChanged(GameObject& object);
    void OnActiveChanged(GameObject& object);
    void OnComponentAttached(Component& component, uint32_t callbacks);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    Scene& CreateScene(std::string name, std::string path);
    // Runs Awake / OnEnable for a freshly built tree, in hierarchy order.
    void ActivateTree(GameObject& root);
    GameObject& CreateObjectIn(Scene& scene, std::string name, Transform* parent,
                               bool constructing);
    // Deletes a tree that never woke (a failed load) without any notification.
    void DiscardTree(GameObject& root);

private:
    friend class SceneLoader;
    void RunStarts();
    void RunFixedSteps();
    template <class F>
    void CallEach(std::vector<Behaviour*>& list, F call);
    void MergePending();
    void ProcessDestroys();
    void ProcessSceneLoad();
    void UnloadScenes();
    // Frees objects whose notifications are done (swap-and-pop from the owning list).
    void EraseObjects(const std::vector<GameObject*>& doomed);
    void SetActiveRecursive(GameObject& object, bool parentActive);
    void Awaken(Behaviour& b);
    void SendEnable(Behaviour& b);
    void SendDisable(Behaviour& b);
    void ForEachModule(const std::function<void(WorldModule&)>& f);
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
    long frame_ = 0;
    uint64_t routinePhase_ = 1;
    uint64_t nextSerial_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unordered_map<std::string, std::string> scenePaths_;

    std::vector<Behaviour*> pending_;  // added since the lists were last merged
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> updateList_;
    std::vector<Behaviour*> fixedList_;
    std::vector<Behaviour*> lateList_;
    std::vector<Object*> destroyQueue_;
    bool listsDirty_ = false;

    std::optional<std::string> requestedLoad_;
    std::shared_ptr<AsyncLoad> asyncLoad_;
    int asyncFrames_ = 0;
    std::string loadError_;

    std::vector<std::function<void()>> frameBeginHooks_;
    std::vector<std::unique_ptr<WorldModule>> modules_;
    std::unordered_map<std::type_index, WorldModule*> moduleIndex_;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
            if (!found) found = go.GetComponent<T>();
        },
        includeInactive);
    return found;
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
