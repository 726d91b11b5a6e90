#pragma once
#include <epoxy/gl.h>

namespace hw {

// A colour picture with its depth, sized to the 3D view; multisampled when asked, and
// then resolved into the plain one that the post pass reads. Also the two quarter-size
// pictures the bloom blurs between.
class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget() { Release(); }
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Remakes the pictures when the size or the sample count changed.
    void Ensure(int width, int height, int samples);
    // The framebuffer the 3D view draws into.
    GLuint drawFbo() const { return samples_ > 1 ? msFbo_ : fbo_; }
    // Copies the multisampled picture into the plain one, where there is one.
    void Resolve() const;

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint color() const { return color_; }
    int bloomWidth() const { return bloomWidth_; }
    int bloomHeight() const { return bloomHeight_; }
    GLuint bloomFbo(int i) const { return bloomFbo_[i]; }
    GLuint bloom(int i) const { return bloom_[i]; }

private:
    void Release();

    int width_ = 0, height_ = 0, samples_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;        // resolved picture
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;  // multisampled
    GLuint bloomFbo_[2] = {0, 0}, bloom_[2] = {0, 0};
    int bloomWidth_ = 0, bloomHeight_ = 0;
};

}  // namespace hw
