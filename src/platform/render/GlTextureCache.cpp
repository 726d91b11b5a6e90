/*
 * Keeps GL copies of the frame's pictures, keyed by the address of each picture's owner. Two
 * caches exist because the same picture may be wanted both decoded from sRGB and as stored, which
 * takes two textures. Init comes first; For then uploads on first use, and ForgetLost clears out
 * what has lost its owner.
 */
#include "platform/render/GlTextureCache.h"

#include "platform/render/FontAtlas.h"

namespace hw {

namespace {

// With an sRGB format the GPU decodes colour to linear on sampling, before filtering; alpha stays
// as it is.
GLuint Upload(int w, int h, const uint8_t* rgba, bool srgb) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

// A sampler bound to a unit overrides the texture's own filter and wrap settings, so Upload sets
// none.
GLuint Sampler(GLenum wrap) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    return s;
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto* cache : {&stored_, &linear_})
        for (auto& [key, t] : *cache) glDeleteTextures(1, &t.id);
    GLuint tex[] = {font_, white_};
    glDeleteTextures(2, tex);
    GLuint samplers[] = {repeatSampler_, clampSampler_};
    glDeleteSamplers(2, samplers);
}

void GlTextureCache::Init(const FontAtlas& font) {
    repeatSampler_ = Sampler(GL_REPEAT);
    clampSampler_ = Sampler(GL_CLAMP_TO_EDGE);
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white, false);
    if (font.loaded()) {
        glGenTextures(1, &font_);
        glBindTexture(GL_TEXTURE_2D, font_);
        // Rows are one byte a pixel: at the default alignment of 4, a width of 510 would be read
        // as 512.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font.pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

// An existing entry is returned as it is, so new pixels under the same living owner aren't
// uploaded.
GLuint GlTextureCache::For(const FrameImage& image, bool linear) {
    if (!image) return white_;
    Entry& entry = (linear ? linear_ : stored_)[image.owner.get()];
    // Another picture may have come to live at a freed one's address.
    if (entry.id && entry.owner.expired()) {
        glDeleteTextures(1, &entry.id);
        entry.id = 0;
    }
    if (!entry.id) {
        entry.id = Upload(image.width, image.height, image.rgba, linear);
        entry.owner = image.owner;
    }
    return entry.id;
}

void GlTextureCache::ForgetLost() {
    for (auto* cache : {&stored_, &linear_})
        for (auto it = cache->begin(); it != cache->end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                // erase returns the next entry, so the loop must not advance again.
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
}

}  // namespace hw
