/*
 * Finds the object a path names, trying the places in the context in a fixed order. Null context
 * members are skipped, and failing everywhere yields null and a message.
 */
#include "platform/core/ResolveContext.h"

#include "platform/core/World.h"

namespace hw {

namespace {
GameObject* FromRoots(const std::vector<GameObject*>& roots, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
        // Roots may share a name: for "A/B/C", an "A" without "B/C" below it does not end the
        // search, and the next "A" is tried.
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}
}  // namespace

GameObject* ResolvePath(const ResolveContext& ctx, std::string_view path, std::string& error) {
    GameObject* found = nullptr;
    // A path starting with a dot is looked up from `self` alone and never falls back to the roots.
    if (path.starts_with(".")) {
        if (ctx.self) {
            Transform* t = ctx.self->transform().Find(path);
            found = t ? &t->gameObject() : nullptr;
        }
    } else {
        if (ctx.prefabRoot) {
            Transform* t = ctx.prefabRoot->transform().Find(path);
            found = t ? &t->gameObject() : nullptr;
        }
        if (!found && ctx.scene) found = FromRoots(ctx.scene->roots(), path);
        if (!found && ctx.world) found = FromRoots(ctx.world->persistentScene().roots(), path);
    }
    if (!found) {
        // Built by appending: GCC 12 warns (-Wrestrict) on the chained operator+ form.
        error.assign(1, '"');
        error.append(path).append("\" does not name an object");
    }
    return found;
}

}  // namespace hw
