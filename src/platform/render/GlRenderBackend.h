#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/FrameRateMeter.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderModule.h"

namespace hw {

// The render model's GL back end: each frame it gathers the model into a frame and draws
// it into the window at the window's size and the World's quality level. Lives inside the
// World's render module; the window's GL context must outlive it.
class GlRenderBackend final : public RenderBackend {
public:
    // Needs the window's context current. Returns null with `error` set on failure.
    static std::unique_ptr<GlRenderBackend> Create(std::string& error);

    void SetTargetSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void Draw(RenderModule& model) override;
    // A frame-rate readout in the screen's upper right corner (measured between draws),
    // also written to the diagnostic channel every few seconds.
    void SetFrameRateShown(bool shown) { frameRateShown_ = shown; }
    // Frames drawn so far.
    long framesDrawn() const { return frames_; }
    // The last frame drawn, top row first.
    std::vector<uint8_t> ReadPixels() const { return renderer_.ReadPixels(width_, height_); }
    const GlRenderer& renderer() const { return renderer_; }
    void Finish() const { renderer_.Finish(); }
    // Leaves parts of the picture out (measurements).
    void SetFeatures(const GlRenderer::Features& features) { renderer_.SetFeatures(features); }

private:
    GlRenderBackend() : builder_(font_) {}
    void ShowFrameRate();

    FontAtlas font_;
    FrameBuilder builder_;
    GlRenderer renderer_;
    RenderFrame frame_;
    int width_ = 1, height_ = 1;
    int qualityLevel_ = -1;
    long frames_ = 0;
    bool frameRateShown_ = false;
    FrameRateMeter meter_;
};

}  // namespace hw
