#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hw {

// A perspective view from its object along the object's forward (+z) axis, x to the right
// and y up. Viewport points run from (0, 0) at the lower left to (1, 1) at the upper right;
// screen points are pixels of the application's screen with the origin at the lower left.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // "near" in scene files
    float farClip = 1000.0f;    // "far"
    float depth = 0.0f;         // cameras draw from the lowest depth up
    Color backgroundColor{0, 0, 0, 1};

    // Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float aspect);
    // Follows the screen again.
    void ResetAspect();

    // The ray from the camera's position through a viewport point. It starts at the eye
    // rather than on the near plane, so distances along it are distances from the camera.
    Ray ViewportPointToRay(float x, float y) const;
    Ray ViewportPointToRay(Vector2 p) const { return ViewportPointToRay(p.x, p.y); }
    Ray ScreenPointToRay(Vector2 pixels) const;
    // x, y in viewport units, z the distance in front of the camera (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The enabled camera on the first active object tagged "MainCamera", or null.
    static Camera* main();

private:
    float aspect_ = 0;  // 0: follow the screen
};

}  // namespace hw
