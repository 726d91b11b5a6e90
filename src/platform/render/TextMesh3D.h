#pragma once
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/TextAnchor.h"

namespace hw {

// Text drawn in the world on its object's x-y plane, read from -z (the 3D text buttons of
// the headset menus). The front end's font draws it.
class TextMesh3D : public Renderer {
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 0.1f;  // height of one line in world units at scale 1
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace hw
