/*
 * Turns the JSON of a scene or prefab into sleeping objects, then fills in component fields once
 * the whole tree exists. Each static entry point makes a short-lived loader that walks the JSON
 * recursively, nested prefabs included, and queues component fields in pending_ on the way.
 * Mistakes in objects and components are collected in errors_ instead of ending the walk, so one
 * failed load can report several. Finish has to come last: it applies the queued fields and, if
 * anything was recorded, discards what was built.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <set>

#include "platform/core/Prefab.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace hw {

namespace {
// The prefab handed to InstantiatePrefab counts towards this too, since its name is put on the
// chain before building starts.
constexpr std::size_t kMaxPrefabNesting = 64;
// Far more than any level needs; a scene beyond it is broken data, not a big level.
constexpr std::size_t kMaxObjectsPerLoad = 200000;

// Plain objects and prefab instances share this list. A new key must be added here as well as
// handled below, or its use fails the load.
const std::set<std::string> kObjectKeys = {"name",       "tag",      "layer",    "active",
                                           "static",     "position", "rotation", "scale",
                                           "components", "children", "prefab",   "overrides"};
}  // namespace

std::unique_ptr<Scene> SceneLoader::Build(World& world, const std::string& path,
                                          std::string& error) {
    // pending_ points into this JSON, so it has to stay alive and unmodified until Finish has run.
    Json j = ReadJsonFile(path, error);
    if (j.is_discarded()) return nullptr;
    if (!j.is_object() || !j.contains("scene") || !j["scene"].is_string()) {
        error = path + ": a scene file needs a \"scene\" name";
        return nullptr;
    }
    // Without this check a misspelt "objects" would load as an empty scene with no message.
    for (auto& [key, v] : j.items()) {
        if (key != "scene" && key != "settings" && key != "objects") {
            error = path + ": unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    auto scene = std::make_unique<Scene>(j["scene"].get<std::string>(), path);
    if (j.contains("settings")) {
        SceneSettings settings;
        std::string why;
        if (!SceneSettings::Read(j["settings"], settings, why)) {
            error = path + ": " + why;
            return nullptr;
        }
        scene->SetSettings(std::move(settings));
    }
    SceneLoader loader(world, *scene);
    static const Json kNoObjects = Json::array();
    const Json& objects = j.contains("objects") ? j["objects"] : kNoObjects;
    if (!objects.is_array()) {
        error = path + ": \"objects\" must be a list";
        return nullptr;
    }
    // The returned pointers can be ignored: a failed object has left a message in errors_, which
    // Finish turns into a failed load.
    for (const Json& o : objects) loader.CreateObject(o, nullptr, path, nullptr, false);
    if (!loader.Finish(error)) return nullptr;
    return scene;
}

GameObject* SceneLoader::InstantiatePrefab(World& world, const Prefab& prefab, Transform* parent,
                                           std::string& error) {
    Scene& scene = parent ? parent->gameObject().scene() : world.activeScene();
    SceneLoader loader(world, scene);
    // With its own name on the chain, a prefab that contains itself is caught at the first nested
    // use.
    loader.prefabChain_.push_back(prefab.name());
    GameObject* root = loader.CreateObject(prefab.root(), parent, prefab.path(), nullptr, true);
    // CreateObject records an error on each path that returns null, so a null root cannot get past
    // this line as a success.
    if (!loader.Finish(error)) return nullptr;
    return root;
}

void SceneLoader::Error(const std::string& file, const GameObject* go, const std::string& what) {
    errors_.push_back(file + ": " + (go ? go->path() + ": " : std::string()) + what);
}

std::string SceneLoader::PrefabChain(const std::string& last) const {
    std::string chain;
    for (const std::string& name : prefabChain_) chain += (chain.empty() ? "" : " -> ") + name;
    if (!last.empty()) chain += (chain.empty() ? "" : " -> ") + last;
    return chain;
}

// Object 200000 is still accepted. Number 200001 records the error, and later ones are refused
// silently, so the message appears once however many objects follow.
bool SceneLoader::CountObject(const std::string& file, Transform* parent) {
    if (++objectCount_ <= kMaxObjectsPerLoad) return true;
    if (objectCount_ == kMaxObjectsPerLoad + 1)
        Error(file, parent ? &parent->gameObject() : nullptr,
              "more than " + std::to_string(kMaxObjectsPerLoad) + " objects" +
                  (prefabChain_.empty() ? std::string() : " (in " + PrefabChain() + ")"));
    return false;
}

// Builds the prefab's own tree first. CreateObject then applies the instance's keys, components,
// children and overrides on top of the result. The caller has already checked that "name" is a
// string.
GameObject* SceneLoader::CreatePrefabInstance(const Json& j, Transform* parent,
                                              const std::string& file) {
    GameObject* at = parent ? &parent->gameObject() : nullptr;
    const std::string name = j["name"].get<std::string>();
    if (!j["prefab"].is_string()) {
        Error(file, at, name + ": \"prefab\" must be a prefab name");
        return nullptr;
    }
    const std::string prefabName = j["prefab"].get<std::string>();
    // Only prefabs still being built are on the chain, so two siblings may use the same prefab.
    // With A holding B and B holding A, the message reads "A -> B -> A".
    if (std::find(prefabChain_.begin(), prefabChain_.end(), prefabName) != prefabChain_.end()) {
        Error(file, at, name + ": prefab cycle " + PrefabChain(prefabName));
        return nullptr;
    }
    if (prefabChain_.size() >= kMaxPrefabNesting) {
        Error(file, at, name + ": prefabs nest too deep (" + PrefabChain(prefabName) + ")");
        return nullptr;
    }
    std::string why;
    std::shared_ptr<Prefab> prefab = world_.assets().Get<Prefab>(world_, prefabName, why);
    if (!prefab) {
        Error(file, at, name + ": " + why);
        return nullptr;
    }
    prefabs_.push_back(prefab);
    prefabChain_.push_back(prefabName);
    // Errors inside the prefab are reported against its own file, and the null root with the true
    // flag makes the new object the root for everything that file declares.
    GameObject* go = CreateObject(prefab->root(), parent, prefab->path(), nullptr, true);
    prefabChain_.pop_back();
    if (go) go->SetName(name);
    return go;
}

// Makes one object and its subtree, parents before children. For an instance the same steps run
// twice: inside the prefab, then again for the instance's JSON. A prefab with scale 2 placed with
// scale 3 therefore ends at 3.
GameObject* SceneLoader::CreateObject(const Json& j, Transform* parent, const std::string& file,
                                      GameObject* prefabRoot, bool isPrefabRoot) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        Error(file, parent ? &parent->gameObject() : nullptr, "an object needs a \"name\"");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (j.contains("prefab")) {
        go = CreatePrefabInstance(j, parent, file);
        if (!go) return nullptr;
    } else {
        if (!CountObject(file, parent)) return nullptr;
        go = &world_.construction().CreateAsleep(scene_, j["name"].get<std::string>(), parent);
        // In a scene each parentless object is a root. For a prefab built under an existing parent
        // only the first object is noted, because the rest hang below it and the parent itself
        // must survive a failed load.
        if (!parent || roots_.empty()) roots_.push_back(go);  // what a failed load discards
    }
    if (isPrefabRoot) prefabRoot = go;
    for (auto& [key, v] : j.items())
        if (!kObjectKeys.count(key)) Error(file, go, "unknown key \"" + key + "\"");
    ApplyObjectKeys(j, *go, file);
    if (j.contains("components")) AddComponents(j["components"], *go, file, prefabRoot);
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            Error(file, go, "\"children\" must be a list");
        } else {
            for (const Json& c : j["children"])
                CreateObject(c, &go->transform(), file, prefabRoot, false);
        }
    }
    // Comes after components and children so that override paths can reach those the instance
    // itself adds.
    if (j.contains("overrides")) AddOverrides(j["overrides"], *go, file, prefabRoot);
    return go;
}

void SceneLoader::ApplyObjectKeys(const Json& j, GameObject& go, const std::string& file) {
    ResolveContext ctx{&world_, &go, nullptr, &scene_};
    std::string why;
    auto vec = [&](const char* key, auto apply) {
        if (!j.contains(key)) return;
        Vector3 v;
        if (FieldCodec<Vector3>::Read(j[key], v, ctx, why))
            apply(v);
        else
            Error(file, &go, std::string(key) + ": " + why);
    };
    vec("position", [&](Vector3 v) { go.transform().SetLocalPosition(v); });
    vec("rotation", [&](Vector3 v) { go.transform().SetLocalRotation(Quaternion::Euler(v)); });
    vec("scale", [&](Vector3 v) { go.transform().SetLocalScale(v); });
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            go.SetTag(j["tag"].get<std::string>());
        else
            Error(file, &go, "tag: expected a string");
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // Stays -1 for an unsuitable JSON type such as true or 2.5, so these end in the same error
        // as an out-of-range number like 32.
        int layer = -1;
        if (l.is_string()) layer = world_.project().NameToLayer(l.get<std::string>());
        if (l.is_number_integer() && !JsonIntInRange(l, 0, 31, layer)) layer = -1;
        if (layer < 0 || layer > 31)
            Error(file, &go, "layer: " + l.dump() + " is not a layer name or number 0-31");
        else
            go.SetLayer(layer);
    }
    if (j.contains("static")) {
        if (j["static"].is_boolean())
            go.SetStatic(j["static"].get<bool>());
        else
            Error(file, &go, "static: expected true or false");
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) {
            Error(file, &go, "active: expected true or false");
        } else {
            // The object is still under construction, so this sets the flags only.
            go.SetActive(j["active"].get<bool>());
        }
    }
}

void SceneLoader::AddComponents(const Json& list, GameObject& go, const std::string& file,
                                GameObject* prefabRoot) {
    if (!list.is_array()) {
        Error(file, &go, "\"components\" must be a list");
        return;
    }
    for (const Json& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(file, &go, "a component needs a \"type\"");
            continue;
        }
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) {
            Error(file, &go, "unknown component type \"" + typeName + "\"");
            continue;
        }
        Component& comp = type->add(go);
        // Fields wait here because one may refer to an object that comes later in the file.
        pending_.push_back({&comp, type, &c, &file, prefabRoot});
    }
}

// Queues fields for components that already exist in the instance. They land behind the prefab's
// own entries in pending_, so the override's value is written last and wins; with nested prefabs
// the outermost override wins.
void SceneLoader::AddOverrides(const Json& overrides, GameObject& instance, const std::string& file,
                               GameObject* prefabRoot) {
    if (!overrides.is_object()) {
        Error(file, &instance, "\"overrides\" must map object paths to components");
        return;
    }
    for (auto& [path, comps] : overrides.items()) {
        Transform* t =
            path.empty() || path == "." ? &instance.transform() : instance.transform().Find(path);
        if (!t) {
            Error(file, &instance, "overrides: \"" + path + "\" is not inside this prefab");
            continue;
        }
        if (!comps.is_object()) {
            Error(file, &t->gameObject(), "overrides: expected component types with fields");
            continue;
        }
        for (auto& [typeName, fields] : comps.items()) {
            const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
            Component* c = type ? type->FindOn(t->gameObject()) : nullptr;
            if (!c) {
                Error(file, &t->gameObject(), "overrides: no component \"" + typeName + "\"");
                continue;
            }
            if (!fields.is_object()) {
                Error(file, &t->gameObject(), "overrides: " + typeName + " needs fields");
                continue;
            }
            // prefabRoot belongs to the file that wrote the override, not to the instance: it is
            // null when a scene file overrides a prefab's component.
            pending_.push_back({c, type, &fields, &file, prefabRoot});
        }
    }
}

// Runs in queue order, which overrides depend on. Bad fields are recorded and the loop goes on, so
// the remaining ones are checked as well.
void SceneLoader::SetFields() {
    for (const auto& p : pending_) {
        GameObject& go = p.component->gameObject();
        ResolveContext ctx{&world_, &go, p.prefabRoot, &scene_};
        for (auto& [key, value] : p.fields->items()) {
            if (key == "type") continue;
            const FieldInfo* field = p.type->FindField(key);
            if (!field) {
                Error(*p.file, &go, p.type->name + "." + key + ": unknown field");
                continue;
            }
            std::string why;
            if (!field->read(*p.component, value, ctx, why))
                Error(*p.file, &go, p.type->name + "." + key + ": " + why);
        }
    }
}

bool SceneLoader::Finish(std::string& error) {
    // Fields are skipped if the tree is incomplete, since references to the absent objects would
    // add misleading errors. SetFields can record errors itself, hence the second test.
    if (errors_.empty()) SetFields();
    if (errors_.empty()) return true;
    // Happens before Build drops its Scene, so the objects never outlive the scene they were
    // created in.
    for (GameObject* r : roots_) world_.construction().DiscardTree(*r);
    error.clear();
    for (const auto& e : errors_) error += (error.empty() ? "" : "\n") + e;
    return false;
}

}  // namespace hw
