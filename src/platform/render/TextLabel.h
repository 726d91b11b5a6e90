#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/render/TextAnchor.h"

namespace hw {

// Text inside its element's rectangle on a canvas; the front end's font draws it. Labels
// let the pointer through unless `raycastTarget` is set, so captions and subtitles shown
// over the controls never swallow a tap.
class TextLabel : public Behaviour {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 14;  // layout units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool raycastTarget = false;
};

}  // namespace hw
