/*
 * Converts between world points, viewport points and screen pixels for a perspective view. The
 * screen functions are thin layers over the viewport ones, which work in the camera's local space,
 * where half the view's height at depth 1 is the tangent of half the field of view. The width
 * follows from the aspect, read from the screen unless one was set.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/MainCameraCache.h"

namespace hw {

HW_REGISTER_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("near", &Camera::nearClip);
    t.Field("far", &Camera::farClip);
    t.Field("depth", &Camera::depth);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Property("aspect", &Camera::aspect, &Camera::SetAspect);
    t.Operation("ResetAspect", &Camera::ResetAspect);
}

namespace {
Vector2 ScreenSize(World& w) {
    const Resolution& s = w.app().screen;
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}
}  // namespace

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Vector2 s = ScreenSize(world());
    return s.y > 0 ? s.x / s.y : 1.0f;
}

void Camera::SetAspect(float aspect) {
    // Zero, negative, infinite and NaN values all store 0, which makes aspect() follow the screen.
    aspect_ = aspect > 0 && std::isfinite(aspect) ? aspect : 0;
}

void Camera::ResetAspect() {
    aspect_ = 0;
}

Ray Camera::ViewportPointToRay(float x, float y) const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // At 60 degrees and aspect 16/9, tanHalf is 0.577, so the viewport point (1, 0.5) gives the
    // local direction (1.026, 0, 1).
    Vector3 local{(2 * x - 1) * tanHalf * aspect(), (2 * y - 1) * tanHalf, 1};
    return Ray(transform().position(), transform().rotation() * local);
}

Ray Camera::ScreenPointToRay(Vector2 pixels) const {
    Vector2 s = ScreenSize(world());
    return ViewportPointToRay(s.x > 0 ? pixels.x / s.x : 0.5f, s.y > 0 ? pixels.y / s.y : 0.5f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    Vector3 local = Quaternion::Inverse(transform().rotation()) * (p - transform().position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A point level with the eye would divide by zero, so it maps to the centre. Behind the camera
    // the negative z mirrors x and y, so callers should check z first.
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    return {0.5f + 0.5f * local.x / (local.z * tanHalf * aspect()),
            0.5f + 0.5f * local.y / (local.z * tanHalf), local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    Vector3 v = WorldToViewportPoint(p);
    Vector2 s = ScreenSize(world());
    return {v.x * s.x, v.y * s.y, v.z};
}

Camera* Camera::main() {
    World* w = World::Current();
    return w ? w->Module<MainCameraCache>().camera() : nullptr;
}

}  // namespace hw
