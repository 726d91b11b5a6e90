/*
 * Drives one frame from the render model to the window: Draw applies a changed quality level,
 * builds the frame, adds the optional frame-rate text and renders. The frame object is kept and
 * refilled from draw to draw.
 */
#include "platform/render/GlRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hw {

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error) {
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
    // Without the font the game still runs; its texts are simply not drawn.
    if (std::string err = b->font_.Load(); !err.empty()) Log::Diag("render: font: " + err);
    if (std::string err = b->renderer_.Init(b->font_); !err.empty()) {
        error = err;
        return nullptr;
    }
    return b;
}

void GlRenderBackend::ShowFrameRate() {
    // Only every tenth report goes to the log, while the corner shows the latest one.
    if (meter_.Tick(std::chrono::steady_clock::now()) && meter_.reports() % 10 == 0)
        Log::Diag("render: " + meter_.text() + " a frame");
    if (!meter_.text().empty()) builder_.AddCornerText(frame_, meter_.text());
}

void GlRenderBackend::SetTargetSize(int width, int height) {
    // A window of size 0 becomes 1 by 1.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void GlRenderBackend::Draw(RenderModule& model) {
    const int level = model.world().app().qualityLevel;
    if (level != qualityLevel_) {
        qualityLevel_ = level;
        renderer_.SetQuality(GlRenderer::QualityFor(level));
    }
    builder_.Build(model, frame_);
    // Comes after Build because the text is added to the frame Build has filled.
    if (frameRateShown_) ShowFrameRate();
    renderer_.Render(frame_, width_, height_);
    ++frames_;
}

}  // namespace hw
