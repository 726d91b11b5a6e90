#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Rect.h"
#include "platform/render/TextAnchor.h"

namespace hw {

// What an overlay draws with (RenderModule::SetOverlay): panels and text over the screen
// canvases, in canvas units of one view (one eye's in stereo), origin lower left, y up,
// colours in the screen's sRGB. The modules above render hand in their screen-wide
// pictures through it (the screen faders, the ad panel) instead of the renderer knowing them.
class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    virtual float width() const = 0;
    virtual float height() const = 0;
    // Covers the whole view.
    virtual void Panel(Color color) = 0;
    virtual void Text(const std::string& text, Rect box, float fontSize, TextAnchor anchor,
                      Color color) = 0;
};

}  // namespace hw
