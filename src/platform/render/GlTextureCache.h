#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render/RenderFrame.h"

namespace hw {

class FontAtlas;

// The frame's pictures as GL textures, uploaded once per owner and freed once the owner
// is gone; also the font's atlas, a white stand-in and the two samplers everything uses.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    void Init(const FontAtlas& font);

    // `linear`: the shader reads the picture as linear light (the 3D view); otherwise as
    // stored (screen canvases, drawn straight onto the sRGB screen).
    GLuint For(const FrameImage& image, bool linear);
    // Frees the textures whose pictures were let go; once a frame.
    void ForgetLost();

    GLuint white() const { return white_; }
    GLuint font() const { return font_; }
    GLuint repeatSampler() const { return repeatSampler_; }
    GLuint clampSampler() const { return clampSampler_; }

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        GLuint id = 0;
    };
    using Cache = std::unordered_map<const void*, Entry>;

    Cache stored_;
    Cache linear_;
    GLuint white_ = 0, font_ = 0;
    GLuint repeatSampler_ = 0, clampSampler_ = 0;
};

}  // namespace hw
