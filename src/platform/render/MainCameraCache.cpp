/*
 * Finds the first enabled camera on an object tagged MainCamera and reuses the answer, even a null
 * one, until the world's hierarchy version differs.
 */
#include "platform/render/MainCameraCache.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hw {

Camera* MainCameraCache::camera() {
    if (version_ == world().hierarchyVersion()) return camera_;
    version_ = world().hierarchyVersion();
    camera_ = nullptr;
    for (GameObject* go : world().FindAllWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (!camera_ && c->enabled()) camera_ = c;
    return camera_;
}

}  // namespace hw
