/*
 * Forwards each query to the baked mesh of the current World, looked up again on every call, and
 * otherwise writes the failure answer itself, so the output never keeps a previous result.
 */
#include "platform/nav/Navigation.h"

#include "platform/core/World.h"
#include "platform/nav/NavModule.h"

namespace hw {

const NavMesh* Navigation::CurrentMesh() {
    World* world = World::Current();
    if (!world) return nullptr;
    const NavModule* nav = world->FindModule<NavModule>();
    // An unbaked mesh counts as none, which leaves the queries a single null test.
    return nav && nav->mesh().baked() ? &nav->mesh() : nullptr;
}

bool Navigation::CalculatePath(Vector3 from, Vector3 to, NavPath& path) {
    if (const NavMesh* mesh = CurrentMesh()) return mesh->CalculatePath(from, to, path);
    path.Clear();
    return false;
}

bool Navigation::SamplePosition(Vector3 point, float maxDistance, NavHit& hit) {
    if (const NavMesh* mesh = CurrentMesh()) return mesh->SamplePosition(point, maxDistance, hit);
    // Overwrites whatever an earlier query left in `hit`.
    hit = {};
    return false;
}

bool Navigation::Raycast(Vector3 from, Vector3 to, NavHit& hit) {
    if (const NavMesh* mesh = CurrentMesh()) return mesh->Raycast(from, to, hit);
    // As the mesh answers for a start off the mesh: stopped where it began.
    hit = {};
    hit.position = from;
    hit.hit = true;
    return true;
}

}  // namespace hw
