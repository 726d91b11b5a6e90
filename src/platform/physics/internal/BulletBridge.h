/*
 * Copies vectors and quaternions between the two libraries component by component, with no change
 * of axes or units, and builds Bullet transforms from them.
 */
#pragma once
// Conversions between our maths types and Bullet's, for the physics module's own files.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hw {

inline btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 Hw(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion Hw(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
// The rotation is normalized first, so a quaternion that has drifted from unit length still gives
// a pure rotation.
inline btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(Bt(q.normalized()), Bt(p));
}
inline btTransform Translation(const btVector3& p) {
    return btTransform(btQuaternion::getIdentity(), p);
}

// One NaN or infinite component is enough to make it false.
inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace hw
