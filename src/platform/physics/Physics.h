#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace hw {

class Collider;

// Queries of the current World's physics. Every query takes a layer mask (by default the
// project's default ray layers: every layer but "Ignore Raycast") and whether trigger
// colliders count (by default they do). A ray that starts inside a collider does not hit
// that collider.
struct Physics {
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static uint32_t DefaultRaycastLayers();

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers(),
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers(),
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers(),
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Nearest first, one hit per collider.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers(),
                                              QueryTriggers triggers = QueryTriggers::Collide);
    // Something between the two points (the hit nearest to `start`).
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                         uint32_t layerMask = DefaultRaycastLayers(),
                         QueryTriggers triggers = QueryTriggers::Collide);
    static bool Linecast(Vector3 start, Vector3 end, uint32_t layerMask = DefaultRaycastLayers(),
                         QueryTriggers triggers = QueryTriggers::Collide);
    // Touching counts as overlapping.
    static bool CheckSphere(Vector3 position, float radius,
                            uint32_t layerMask = DefaultRaycastLayers(),
                            QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius,
                                                uint32_t layerMask = DefaultRaycastLayers(),
                                                QueryTriggers triggers = QueryTriggers::Collide);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity,
                           uint32_t layerMask = DefaultRaycastLayers(),
                           QueryTriggers triggers = QueryTriggers::Collide);

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    static void SyncTransforms();
};

}  // namespace hw
