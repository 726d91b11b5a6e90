/*
 * Owns the framebuffers a 3D view is drawn into and filtered from. Ensure makes them for a size
 * and sample count, drawing goes to drawFbo, and Resolve then brings a multisampled picture into
 * the texture that later passes sample. Ensure ends with framebuffer 0 bound, so drawFbo has to be
 * bound after it.
 */
#include "platform/render/GlRenderTarget.h"

#include <algorithm>

namespace hw {

namespace {

GLuint ColorTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Half floats keep values above 1, which an 8-bit format would cut off.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
    // There are no mipmaps, so the default minifying filter would make the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

GLuint Renderbuffer(GLenum format, int w, int h, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return rb;
}

}  // namespace

// GL ignores the name 0 when deleting, so this also works on a target that was never made. Zeroing
// the names makes the next Ensure rebuild.
void GlRenderTarget::Release() {
    GLuint fbos[] = {fbo_, msFbo_, bloomFbo_[0], bloomFbo_[1]};
    glDeleteFramebuffers(4, fbos);
    GLuint textures[] = {color_, bloom_[0], bloom_[1]};
    glDeleteTextures(3, textures);
    GLuint rbs[] = {depth_, msColor_, msDepth_};
    glDeleteRenderbuffers(3, rbs);
    width_ = height_ = samples_ = 0;
    fbo_ = color_ = depth_ = msFbo_ = msColor_ = msDepth_ = 0;
    bloomFbo_[0] = bloomFbo_[1] = bloom_[0] = bloom_[1] = 0;
    bloomWidth_ = bloomHeight_ = 0;
}

void GlRenderTarget::Ensure(int w, int h, int samples) {
    if (fbo_ && width_ == w && height_ == h && samples_ == samples) return;
    Release();
    width_ = w;
    height_ = h;
    samples_ = samples;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    color_ = ColorTexture(w, h);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    depth_ = Renderbuffer(GL_DEPTH_COMPONENT24, w, h, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // With 0 or 1 samples there is no second framebuffer, and drawFbo gives the plain one.
    if (samples > 1) {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        msColor_ = Renderbuffer(GL_RGBA16F, w, h, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        msDepth_ = Renderbuffer(GL_DEPTH_COMPONENT24, w, h, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    }
    // 1920 by 1080 gives 480 by 270; a side below 4 would divide to 0, so it is held at 1.
    bloomWidth_ = std::max(1, w / 4);
    bloomHeight_ = std::max(1, h / 4);
    for (int i = 0; i < 2; ++i) {
        glGenFramebuffers(1, &bloomFbo_[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[i]);
        bloom_[i] = ColorTexture(bloomWidth_, bloomHeight_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloom_[i], 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies colour only and leaves different framebuffers bound for reading and drawing, so callers
// bind their own next. The rectangles match because a multisampled blit cannot scale.
void GlRenderTarget::Resolve() const {
    if (samples_ <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

}  // namespace hw
