/*
 * Builds, runs and tears down one World and keeps a per-thread pointer to the current one.
 * Construction makes the World current, loads the project settings and then creates the eagerly
 * registered modules. Object creation and destruction are handed to the lifecycle; destroys and
 * scene requests queued during a frame are carried out in EndFrame(). Teardown tells the modules
 * first, then destroys the objects, then the modules.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "platform/core/Prefab.h"
#include "platform/core/SceneLoader.h"

namespace hw {

namespace {
// One pointer per thread: on another thread Current() is null until a World or a Scope is made
// there.
thread_local World* currentWorld = nullptr;

// The list is a function-local static so that HW_EAGER_MODULE initialisers in other source files
// can add to it whatever order static initialisation takes.
std::vector<std::pair<std::type_index, World::ModuleFactory>>& EagerModules() {
    static std::vector<std::pair<std::type_index, World::ModuleFactory>> list;
    return list;
}

std::string DefaultAssetsDir() {
    if (const char* env = std::getenv("HOLLOW_WARD_ASSETS"); env && *env) return env;
    return std::string(HW_SOURCE_DIR) + "/assets";
}

// With neither variable usable, the folder is relative to the working directory.
std::string DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and must be ignored (it would follow the cwd).
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/hollow-ward";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/hollow-ward";
    return "hollow-ward-data";
}
}  // namespace

World* World::Current() {
    return currentWorld;
}

// Scopes nest: each puts back the World it found, so they must end in reverse order of their
// start.
World::Scope::Scope(World& world) : previous_(currentWorld) {
    currentWorld = &world;
}
World::Scope::~Scope() {
    currentWorld = previous_;
}

// The list is read in World's constructor, so a World that already exists does not gain a module
// registered later. The result exists to initialise a static.
bool World::RegisterEagerModule(std::type_index type, ModuleFactory factory) {
    EagerModules().emplace_back(type, std::move(factory));
    return true;
}

// Members are initialised in the order World.h declares them, and several take references to
// earlier ones, so keep the declarations in step when reordering.
World::World(WorldOptions options)
    : previous_(currentWorld),
      headless_(options.headless),
      assetsDir_(options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir),
      random_(options.seed ? *options.seed : std::random_device{}()),
      routines_(*this),
      loop_(*this),
      lifecycle_(*this, loop_, routines_),
      scenes_(*this, lifecycle_),
      finder_(scenes_, lifecycle_) {
    // Comes before the settings load, since Log::Diag reaches its World through Current().
    currentWorld = this;
    app_.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    if (std::string err = project_.Load(assetsDir_ + "/project.json"); !err.empty())
        Log::Diag("project settings: " + err);
    // Last, because a module's constructor may read the project settings, as HeadsetDisplay's
    // does.
    for (auto& [type, factory] : EagerModules()) AddModule(type, factory(*this));
}

World::~World() {
    World* before = currentWorld;
    currentWorld = this;
    ForEachModule([](WorldModule& m) { m.WorldEnding(); });
    // Objects first, while the modules they unregister from still exist.
    scenes_.DestroyAll();
    routines_.StopInactive();
    modules_.clear();
    moduleIndex_.clear();
    // If this World was current, the one before it returns; if another was, that one stays.
    // Destroying B, made while A was current, restores A; destroying A while B is current leaves
    // B.
    currentWorld = before == this ? previous_ : before;
}

void World::Steps(int frames, double unscaledDelta) {
    for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

// Destroys go first, so objects due this frame are dealt with before a requested load replaces
// their scene.
void World::EndFrame() {
    lifecycle_.ProcessDestroys(time_.time());
    scenes_.CarryOutRequests();
}

// A child joins its parent's scene, even when that is not the active one.
GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : activeScene();
    return lifecycle_.Create(scene, std::move(name), parent);
}

// Zero or negative seconds take the undelayed path. At time 12, a delay of 2.5 is stored as the
// due time 14.5.
void World::Destroy(GameObject& object, double seconds) {
    if (seconds > 0)
        lifecycle_.DestroyAt(object, time_.time() + seconds);
    else
        lifecycle_.Destroy(object);
}

void World::Destroy(Component& component, double seconds) {
    if (seconds > 0)
        lifecycle_.DestroyAt(component, time_.time() + seconds);
    else
        lifecycle_.Destroy(component);
}

// Moves the whole tree from its root, so a call on a child takes its parents and siblings along.
void World::DontDestroyOnLoad(GameObject& object) {
    lifecycle_.MoveToScene(object.transform().root().gameObject(), persistentScene());
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
    std::string error;
    GameObject* root = SceneLoader::InstantiatePrefab(*this, prefab, parent, error);
    if (!root) {
        Log::Diag(error);
        return nullptr;
    }
    lifecycle_.ActivateTree(*root);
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
    // Posed before activation, so whatever activation runs finds the object already in place.
    root->transform().SetPositionAndRotation(position, rotation);
    lifecycle_.ActivateTree(*root);
    return root;
}

// The index keeps a raw pointer, which stays valid because sorting moves the owning pointers and
// not the modules. The stable sort leaves modules of equal order in the order they were added.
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

namespace {
// Skips inactive objects (the `false` below) and disabled behaviours.
template <class F>
void SendToBehaviours(const World& world, F send) {
    world.ForEachObject(
        [&](GameObject& g) {
            for (auto& c : g.components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled()) send(*b);
        },
        false);
}
}  // namespace

// The flag is set before the calls, so a behaviour that reads it in its hook sees the new state.
void World::SendApplicationPause(bool paused) {
    Scope scope(*this);
    app_.paused = paused;
    SendToBehaviours(*this, [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    Scope scope(*this);
    SendToBehaviours(*this, [](Behaviour& b) { b.OnApplicationQuit(); });
}

}  // namespace hw
