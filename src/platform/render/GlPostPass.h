#pragma once
#include <epoxy/gl.h>

#include <string>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

namespace hw {

class GlRenderTarget;

// Turns the 3D view's linear picture into the screen's: bloom, vignette and grain when
// the frame's post-processing is on, and the conversion to sRGB always.
class GlPostPass {
public:
    GlPostPass() = default;
    ~GlPostPass();
    GlPostPass(const GlPostPass&) = delete;
    GlPostPass& operator=(const GlPostPass&) = delete;

    std::string Init();
    // Blurs the view's bright parts into the target's bloom pictures.
    void Bloom(const GlRenderTarget& target);
    // Binds the program and the pictures; then Show once per eye.
    void Begin(const FramePost& post, double time, const GlRenderTarget& target,
               bool toneMap = true);
    // Shows the part of the view's picture from `sceneX` on, `sceneWidth` wide, in the
    // current viewport.
    void Show(float sceneX, float sceneWidth);

private:
    void FullScreen();

    GlProgram post_, bright_, blur_;
    GLuint emptyVao_ = 0;
};

}  // namespace hw
