/*
 * Turns the frame's matrices and vectors into glm types for the GL code.
 */
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/RenderFrame.h"

namespace hw {

inline glm::mat4 ToGlm(const FrameMatrix& m) {
    return glm::make_mat4(m.m);
}

inline glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace hw
