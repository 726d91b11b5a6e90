#include "platform/core/World.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/core/Prefab.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeRegistry.h"

namespace hw {

namespace {
thread_local World* currentWorld = nullptr;

// Fixed steps are counted in double; this keeps 1/60 s frames from losing a step to
// rounding.
constexpr double kStepEpsilon = 1e-9;
constexpr double kMaxFixedTimePerFrame = 0.333;

std::vector<std::pair<std::type_index, World::ModuleFactory>>& EagerModules() {
    static std::vector<std::pair<std::type_index, World::ModuleFactory>> list;
    return list;
}

std::string DefaultAssetsDir() {
    if (const char* env = std::getenv("HOLLOW_WARD_ASSETS"); env && *env) return env;
    return std::string(HW_SOURCE_DIR) + "/assets";
}

std::string DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and must be ignored (it would follow the cwd).
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/hollow-ward";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/hollow-ward";
    return "hollow-ward-data";
}

int OrderOf(const Behaviour* b) {
    return b->typeInfo() ? b->typeInfo()->executionOrder : 0;
}

bool RunsBefore(const Behaviour* a, const Behaviour* b) {
    int oa = OrderOf(a), ob = OrderOf(b);
    return oa != ob ? oa < ob : a->creationSerial() < b->creationSerial();
}

void VisitTree(GameObject& go, bool includeInactive,
               const std::function<void(GameObject&)>& visit) {
    if (!includeInactive && !go.activeInHierarchy()) return;
    visit(go);
    // Children may be added by the visitor; index so that the walk stays valid.
    for (size_t i = 0; i < go.transform().childCount(); ++i)
        VisitTree(go.transform().GetChild(i).gameObject(), includeInactive, visit);
}
}  // namespace

World* World::Current() {
    return currentWorld;
}

World::Scope::Scope(World& world) : previous_(currentWorld) {
    currentWorld = &world;
}
World::Scope::~Scope() {
    currentWorld = previous_;
}

bool World::RegisterEagerModule(std::type_index type, ModuleFactory factory) {
    EagerModules().emplace_back(type, std::move(factory));
    return true;
}

World::World(WorldOptions options)
    : previous_(currentWorld),
      headless_(options.headless),
      assetsDir_(options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir),
      random_(options.seed ? *options.seed : std::random_device{}()),
      routines_(*this) {
    currentWorld = this;
    app_.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    if (std::string err = project_.Load(assetsDir_ + "/project.json"); !err.empty())
        Log::Diag("project settings: " + err);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", "");
    persistent_->persistent_ = true;
    scenes_.push_back(std::make_unique<Scene>("Untitled", ""));
    for (auto& [type, factory] : EagerModules()) AddModule(type, factory(*this));
}

World::~World() {
    World* before = currentWorld;
    currentWorld = this;
    // Objects first, while the modules they unregister from still exist.
    for (auto& s : scenes_) {
        for (GameObject* root : std::vector<GameObject*>(s->roots_)) Destroy(*root);
    }
    for (GameObject* root : std::vector<GameObject*>(persistent_->roots_)) Destroy(*root);
    ProcessDestroys();
    routines_.StopInactive();
    modules_.clear();
    moduleIndex_.clear();
    currentWorld = before == this ? previous_ : before;
}

// ---------------------------------------------------------------- frame loop

void World::AddFrameBeginHook(std::function<void()> hook) {
    frameBeginHooks_.push_back(std::move(hook));
}

void World::Steps(int frames, double unscaledDelta) {
    for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

void World::Step(double unscaledDelta) {
    Scope scope(*this);
    ++frame_;
    time_.Advance(unscaledDelta);
    for (auto& hook : frameBeginHooks_) hook();
    ForEachModule([](WorldModule& m) { m.BeginFrame(); });
    MergePending();
    RunStarts();
    RunFixedSteps();
    CallEach(updateList_, [](Behaviour& b) { b.Update(); });
    routines_.RunPhase(RoutineScheduler::Phase::Frame);
    ForEachModule([](WorldModule& m) { m.AnimationStep(); });
    CallEach(lateList_, [](Behaviour& b) { b.LateUpdate(); });
    ForEachModule([](WorldModule& m) { m.RenderStep(); });
    routines_.RunPhase(RoutineScheduler::Phase::EndOfFrame);
    ProcessDestroys();
    ProcessSceneLoad();
}

template <class F>
void World::CallEach(std::vector<Behaviour*>& list, F call) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b->started_ && b->enabled_ && b->alive() && b->gameObject().activeInHierarchy())
            call(*b);
    }
}

void World::MergePending() {
    if (pending_.empty()) return;
    std::vector<Behaviour*> added;
    added.swap(pending_);
    std::erase_if(added, [](Behaviour* b) { return !b->alive(); });
    auto merge = [&](std::vector<Behaviour*>& list, uint32_t bit) {
        size_t before = list.size();
        for (Behaviour* b : added)
            if (bit == 0 || (b->callbacks_ & bit)) list.push_back(b);
        if (list.size() == before) return;
        std::sort(list.begin() + static_cast<long>(before), list.end(), RunsBefore);
        std::inplace_merge(list.begin(), list.begin() + static_cast<long>(before), list.end(),
                           RunsBefore);
    };
    merge(startQueue_, 0);
    merge(updateList_, kCallsUpdate);
    merge(fixedList_, kCallsFixedUpdate);
    merge(lateList_, kCallsLateUpdate);
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<Behaviour*> queue;
    queue.swap(startQueue_);
    for (Behaviour* b : queue) {
        if (!b->alive() || b->started_) continue;
        if (b->enabled_ && b->gameObject().activeInHierarchy()) {
            b->started_ = true;
            b->Start();
        } else {
            startQueue_.push_back(b);  // starts in the first frame it is enabled and active
        }
    }
}

void World::RunFixedSteps() {
    const double dt = time_.fixedDeltaTime_;
    const int maxSteps = static_cast<int>(kMaxFixedTimePerFrame / dt + kStepEpsilon);
    int steps = 0;
    while (time_.fixedAccumulator_ + kStepEpsilon >= dt) {
        if (steps == maxSteps) {
            time_.fixedAccumulator_ = 0;  // a long frame drops the fixed time it cannot catch up
            break;
        }
        time_.fixedAccumulator_ -= dt;
        ++steps;
        time_.inFixedStep_ = true;
        CallEach(fixedList_, [](Behaviour& b) { b.FixedUpdate(); });
        ForEachModule([](WorldModule& m) { m.PhysicsStep(); });
        routines_.RunPhase(RoutineScheduler::Phase::FixedStep);
        time_.inFixedStep_ = false;
    }
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene_ : activeScene();
    return CreateObjectIn(scene, std::move(name), parent,
                          parent && parent->gameObject().constructing_);
}

GameObject& World::CreateObjectIn(Scene& sceneRef, std::string name, Transform* parent,
                                  bool constructing) {
    Scene* scene = &sceneRef;
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, *scene, std::move(name)));
    owned->constructing_ = constructing;
    GameObject& go = *owned;
    go.worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go.transform_ =
        &static_cast<Transform&>(go.Attach(std::unique_ptr<Transform>(new Transform), 0));
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
        go.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        AddRoot(go, scene);
    }
    return go;
}

void World::AddRoot(GameObject& object, Scene* scene) {
    object.scene_ = scene;
    scene->roots_.push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
    auto& roots = object.scene_->roots_;
    if (auto it = std::find(roots.begin(), roots.end(), &object); it != roots.end())
        roots.erase(it);
}

void World::OnParentChanged(GameObject& object) {
    Scene* scene = object.scene_;
    VisitTree(object, true, [scene](GameObject& g) { g.scene_ = scene; });
    Transform* parent = object.transform().parent();
    SetActiveRecursive(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

void World::OnActiveChanged(GameObject& object) {
    Transform* parent = object.transform().parent();
    SetActiveRecursive(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

void World::SetActiveRecursive(GameObject& object, bool parentActive) {
    // Flags for the whole subtree first, so that the notifications see the final state.
    std::vector<GameObject*> changed;
    std::function<void(GameObject&, bool)> update = [&](GameObject& g, bool pa) {
        bool now = pa && g.activeSelf_;
        if (now != g.activeInHierarchy_) {
            g.activeInHierarchy_ = now;
            changed.push_back(&g);
        }
        for (Transform* c : g.transform().children()) update(c->gameObject(), now);
    };
    update(object, parentActive);
    bool anyDeactivated = false;
    for (GameObject* g : changed) {
        if (g->constructing_) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (!b) continue;
            if (g->activeInHierarchy_) {
                Awaken(*b);
                SendEnable(*b);
            } else {
                SendDisable(*b);
                anyDeactivated = true;
            }
        }
    }
    if (anyDeactivated) routines_.StopInactive();
}

void World::Awaken(Behaviour& b) {
    if (b.awoken_) return;
    b.awoken_ = true;
    b.Awake();
}

void World::SendEnable(Behaviour& b) {
    if (b.enableSent_ || !b.enabled_ || !b.gameObject().activeInHierarchy() || !b.alive()) return;
    b.enableSent_ = true;
    b.OnEnable();
}

void World::SendDisable(Behaviour& b) {
    if (!b.enableSent_) return;
    b.enableSent_ = false;
    b.OnDisable();
}

void World::OnComponentAttached(Component& c, uint32_t callbacks) {
    c.serial_ = nextSerial_++;
    c.callbacks_ = callbacks;
    c.typeInfo_ = TypeRegistry::Instance().Find(typeid(c));
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    pending_.push_back(b);
    GameObject& go = c.gameObject();
    if (!go.constructing_ && go.activeInHierarchy()) {
        Awaken(*b);
        SendEnable(*b);
    }
}

void World::OnBehaviourEnabledChanged(Behaviour& b) {
    if (b.gameObject().constructing_) return;
    if (b.enabled_) {
        if (b.gameObject().activeInHierarchy()) Awaken(b);
        SendEnable(b);
    } else {
        SendDisable(b);
    }
}

void World::ActivateTree(GameObject& root) {
    VisitTree(root, true, [](GameObject& g) { g.constructing_ = false; });
    VisitTree(root, false, [this](GameObject& g) {
        for (size_t i = 0; i < g.components_.size(); ++i) {
            if (!g.activeInHierarchy()) return;  // an Awake may deactivate its own object
            if (auto* b = dynamic_cast<Behaviour*>(g.components_[i].get())) {
                Awaken(*b);
                SendEnable(*b);
            }
        }
    });
}

void World::EraseObjects(const std::vector<GameObject*>& doomed) {
    for (GameObject* g : doomed) {
        size_t idx = g->worldIndex_;
        std::swap(objects_[idx], objects_.back());
        objects_[idx]->worldIndex_ = idx;
        objects_.pop_back();
    }
}

void World::DiscardTree(GameObject& root) {
    std::vector<GameObject*> tree;
    VisitTree(root, true, [&](GameObject& g) { tree.push_back(&g); });
    for (GameObject* g : tree) {
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
    }
    std::erase_if(pending_, [](Behaviour* b) { return !b->alive(); });
    if (!root.transform().parent())
        RemoveRoot(root);
    else
        root.transform().DetachFromParent();
    EraseObjects(tree);
}

void World::Destroy(GameObject& object) {
    if (object.pendingDestroy_ || !object.alive()) return;
    object.pendingDestroy_ = true;
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Diag("a Transform cannot be destroyed; destroy its GameObject instead");
        return;
    }
    if (component.pendingDestroy_ || !component.alive()) return;
    component.pendingDestroy_ = true;
    destroyQueue_.push_back(&component);
}

void World::ProcessDestroys() {
    if (destroyQueue_.empty()) return;
    std::vector<GameObject*> doomedObjects;
    std::vector<Component*> doomedComponents;
    // Notifications first: OnDestroy may destroy more, which joins this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i];
        if (!o->alive()) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            std::vector<GameObject*> tree;
            VisitTree(*go, true, [&](GameObject& g) {
                if (g.alive()) tree.push_back(&g);
            });
            for (GameObject* g : tree) {
                for (auto& c : g->components_)
                    if (auto* b = dynamic_cast<Behaviour*>(c.get())) SendDisable(*b);
                for (auto& c : g->components_)
                    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_)
                        b->OnDestroy();
            }
            for (GameObject* g : tree) {
                for (auto& c : g->components_) c->MarkDead();
                g->MarkDead();
                doomedObjects.push_back(g);
            }
        } else {
            auto* c = static_cast<Component*>(o);
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                SendDisable(*b);
                if (b->awoken_) b->OnDestroy();
            }
            c->MarkDead();
            doomedComponents.push_back(c);
        }
    }
    destroyQueue_.clear();
    routines_.StopInactive();
    for (auto* list : {&pending_, &startQueue_, &updateList_, &fixedList_, &lateList_})
        std::erase_if(*list, [](Behaviour* b) { return !b->alive(); });

    for (Component* c : doomedComponents) {
        GameObject& go = c->gameObject();
        if (!go.alive()) continue;  // goes with its object
        std::erase_if(go.components_, [c](const auto& p) { return p.get() == c; });
    }
    for (GameObject* g : doomedObjects) {
        Transform* parent = g->transform().parent();
        if (!parent) {
            RemoveRoot(*g);
        } else if (parent->gameObject().alive()) {
            g->transform().DetachFromParent();
        }
    }
    EraseObjects(doomedObjects);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (root.scene_ == persistent_.get()) return;
    RemoveRoot(root);
    AddRoot(root, persistent_.get());
    VisitTree(root, true, [this](GameObject& g) { g.scene_ = persistent_.get(); });
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
    std::string error;
    GameObject* root = SceneLoader::InstantiatePrefab(*this, prefab, parent, error);
    if (!root) {
        Log::Diag(error);
        return nullptr;
    }
    ActivateTree(*root);
    return root;
}

GameObject* World::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    std::string error;
    GameObject* root = SceneLoader::InstantiatePrefab(*this, prefab, parent, error);
    if (!root) {
        Log::Diag(error);
        return nullptr;
    }
    root->transform().SetPositionAndRotation(position, rotation);
    ActivateTree(*root);
    return root;
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit,
                          bool includeInactive) const {
    auto walk = [&](const Scene& s) {
        for (size_t i = 0; i < s.roots_.size(); ++i)
            VisitTree(*s.roots_[i], includeInactive, visit);
    };
    for (const auto& s : scenes_) walk(*s);
    walk(*persistent_);
}

GameObject* World::Find(std::string_view nameOrPath) const {
    GameObject* found = nullptr;
    if (size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        auto search = [&](const Scene& s) {
            for (GameObject* r : s.roots_) {
                if (found || r->name() != rootName) continue;
                Transform* t = r->transform().Find(nameOrPath.substr(slash + 1));
                if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
            }
        };
        for (const auto& s : scenes_) search(*s);
        search(*persistent_);
        return found;
    }
    ForEachObject(
        [&](GameObject& g) {
            if (!found && g.name() == nameOrPath) found = &g;
        },
        false);
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& g) {
            if (!found && g.tag() == tag) found = &g;
        },
        false);
    return found;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject& g) {
            if (g.tag() == tag) out.push_back(&g);
        },
        false);
    return out;
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name, std::string path) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), std::move(path)));
    return *scenes_.back();
}

void World::RegisterScenePath(const std::string& name, const std::string& path) {
    scenePaths_[name] = path;
}

std::string World::ScenePath(const std::string& nameOrPath) const {
    if (nameOrPath.size() > 5 && nameOrPath.ends_with(".json")) return nameOrPath;
    if (auto it = scenePaths_.find(nameOrPath); it != scenePaths_.end()) return it->second;
    return assetsDir_ + "/scenes/" + nameOrPath + ".json";
}

std::string World::LoadSceneNow(const std::string& nameOrPath) {
    Scope scope(*this);
    std::string error;
    std::unique_ptr<Scene> scene = SceneLoader::Build(*this, ScenePath(nameOrPath), error);
    if (!scene) return error;
    if (nameOrPath.ends_with(".json")) RegisterScenePath(scene->name(), nameOrPath);
    UnloadScenes();
    scenes_.clear();
    scenes_.push_back(std::move(scene));
    Scene& active = *scenes_.back();
    for (size_t i = 0; i < active.roots_.size(); ++i) ActivateTree(*active.roots_[i]);
    ForEachModule([&](WorldModule& m) { m.SceneLoaded(active); });
    return {};
}

void World::UnloadScenes() {
    for (auto& s : scenes_) {
        ForEachModule([&](WorldModule& m) { m.SceneUnloading(*s); });
        for (GameObject* root : std::vector<GameObject*>(s->roots_)) Destroy(*root);
    }
    ProcessDestroys();
}

void World::LoadScene(const std::string& nameOrPath) {
    requestedLoad_ = nameOrPath;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(const std::string& nameOrPath) {
    asyncLoad_ = std::make_shared<AsyncLoad>();
    asyncLoad_->scene = nameOrPath;
    asyncFrames_ = 0;
    return asyncLoad_;
}

void World::ProcessSceneLoad() {
    auto carryOut = [this](const std::string& name) {
        std::string err = LoadSceneNow(name);
        if (!err.empty()) {
            loadError_ = err;
            Log::Diag("scene load failed: " + err);
        }
        return err;
    };
    if (requestedLoad_) {
        std::string name = *requestedLoad_;
        requestedLoad_.reset();
        asyncLoad_.reset();  // a single-mode load replaces a background one
        carryOut(name);
        return;
    }
    if (!asyncLoad_) return;
    // A background load shows progress over a few frames, then swaps scenes.
    constexpr int kFrames = 3;
    ++asyncFrames_;
    if (asyncFrames_ < kFrames) {
        asyncLoad_->progress = 0.9f * static_cast<float>(asyncFrames_) / kFrames;
        return;
    }
    auto load = asyncLoad_;
    asyncLoad_.reset();
    load->error = carryOut(load->scene);
    load->progress = 1.0f;
    load->isDone = true;
}

// ---------------------------------------------------------------- modules, application

WorldModule& World::AddModule(std::type_index type, std::unique_ptr<WorldModule> module) {
    WorldModule& m = *module;
    moduleIndex_[type] = &m;
    modules_.push_back(std::move(module));
    std::stable_sort(modules_.begin(), modules_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
    return m;
}

void World::ForEachModule(const std::function<void(WorldModule&)>& f) {
    // A module created inside a hook re-sorts the list; walk the ones there were at the
    // start, so none is called twice or skipped.
    std::vector<WorldModule*> now;
    now.reserve(modules_.size());
    for (const auto& m : modules_) now.push_back(m.get());
    for (WorldModule* m : now) f(*m);
}

void World::SendApplicationPause(bool paused) {
    Scope scope(*this);
    app_.paused = paused;
    ForEachObject(
        [&](GameObject& g) {
            for (auto& c : g.components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled())
                    b->OnApplicationPause(paused);
        },
        false);
}

void World::SendApplicationQuit() {
    Scope scope(*this);
    ForEachObject(
        [&](GameObject& g) {
            for (auto& c : g.components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled())
                    b->OnApplicationQuit();
        },
        false);
}

}  // namespace hw
