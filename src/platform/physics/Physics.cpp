/*
 * Forwards static physics calls to the PhysicsWorld module of the current World, which is looked
 * up on each call and not kept. With no current World, queries report a miss or an empty list,
 * setters do nothing and gravity answers a default. The Ray and Linecast forms reduce to the
 * origin-and-direction Raycast, so they share its handling of a missing World.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"

namespace hw {

namespace {
PhysicsWorld* Current() {
    World* w = World::Current();
    return w ? &w->Module<PhysicsWorld>() : nullptr;
}
}  // namespace

uint32_t Physics::DefaultRaycastLayers() {
    World* w = World::Current();
    // Without a World the mask is 0xFFFFFFFB: every layer bit set except bit 2.
    return w ? w->project().defaultRaycastLayers() : ~(1u << 2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    // The hit is cleared as well, so a caller that reuses the struct doesn't read an earlier
    // result after a miss.
    if (!p) return hit = {}, false;
    return p->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p && p->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    if (!p) return {};
    return p->RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggers triggers) {
    const Vector3 d = end - start;
    // Equal points give no direction to cast along, so this counts as a miss.
    if (d.sqrMagnitude() == 0) return hit = {}, false;
    // The segment's length is the distance limit: from (0, 0, 0) to (0, 3, 4) the ray stops at 5,
    // and nothing beyond `end` is reported.
    return Raycast(start, d, hit, d.magnitude(), layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, uint32_t layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::CheckSphere(Vector3 position, float radius, uint32_t layerMask,
                          QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p && p->CheckSphere(position, radius, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    if (!p) return {};
    return p->OverlapSphere(position, radius, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    if (!p) return hit = {}, false;
    return p->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hit);
}

Vector3 Physics::gravity() {
    PhysicsWorld* p = Current();
    return p ? p->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    // Without a World the value is dropped, and gravity() goes on answering its default.
    if (PhysicsWorld* p = Current()) p->SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* p = Current()) p->SyncTransforms();
}

}  // namespace hw
