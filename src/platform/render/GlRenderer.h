#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hw {

class FontAtlas;
struct RenderFrame;

// The OpenGL 3.3 core forward renderer: lit meshes (directional, point and spot lights,
// ambient light, fog), blended quads in the world and on the screen, a side-by-side stereo
// pair, and the post-processing pass. Every call needs the window's GL context current.
class GlRenderer {
public:
    // What the quality levels change.
    struct Quality {
        float resolutionScale = 1;  // of the window's pixels, for the 3D view
        int msaa = 0;               // samples; 0 or 1 is none
        int maxLights = 8;          // point and spot lights per object
        int shadowedSpots = 1;      // spot lights with a shadow map, at most kMaxShadowedSpots
        bool sunShadow = true;      // the strongest directional light casts shadows
        int shadowMapSize = 1024;   // texels a side
    };
    // Parts of the picture that can be left out, one at a time, to see what each costs.
    struct Features {
        bool shadows = true;
        bool textures = true;  // with their bump relief
        bool toneMap = true;
        bool fogAndVignette = true;
        bool bloom = true;
    };
    static constexpr int kMaxShadowedSpots = 4;
    static constexpr int kMaxLights = 16;
    // Levels 0 (low) to 2 (high).
    static Quality QualityFor(int level);

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and uploads the font; returns an error, empty on success.
    std::string Init(const FontAtlas& font);
    void SetQuality(const Quality& quality);
    const Quality& quality() const;
    void SetFeatures(const Features& features);

    // Draws into the window's framebuffer of `width` × `height` pixels.
    void Render(const RenderFrame& frame, int width, int height);
    // The picture last drawn, top row first, opaque.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    // Waits until everything drawn so far is done (measurements).
    void Finish() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hw
