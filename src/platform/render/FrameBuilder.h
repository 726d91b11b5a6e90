#pragma once
#include <memory>
#include <string>

#include "platform/render/RenderFrame.h"

namespace hw {

class FontAtlas;
class RenderModule;
class Transform;

// Turns the render model of one World (cameras, lights, renderers, canvases, the overlays,
// the stereo switch) into the plain frame the GL back end draws.
// No GL here, so what a frame holds can be checked without a window.
class FrameBuilder {
public:
    explicit FrameBuilder(const FontAtlas& font);

    // The model's lists must be collected for this frame (RenderModule::Collect).
    void Build(RenderModule& model, RenderFrame& frame);

    // A line of small text in the screen's upper right corner, over everything else.
    void AddCornerText(RenderFrame& frame, const std::string& text) const;

    // Local space of `t` to world space, scale included.
    static FrameMatrix WorldMatrix(const Transform& t);

private:
    const FontAtlas& font_;
    std::shared_ptr<const void> spark_;  // the soft round dot particles are drawn with
    std::vector<uint8_t> sparkPixels_;
};

}  // namespace hw
