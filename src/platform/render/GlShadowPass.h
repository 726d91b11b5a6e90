#pragma once
#include <epoxy/gl.h>

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

namespace hw {

class GlMeshCache;

// Shadow maps for the frame's most important spot lights and its strongest directional
// light: each is a depth picture of the opaque meshes seen from the light, which the mesh
// pass compares against to tell lit from shadowed.
class GlShadowPass {
public:
    static constexpr int kMaxSpots = 4;
    static constexpr int kSunSlot = kMaxSpots;
    // How far from the eye the sun's map reaches, metres.
    static constexpr float kSunDistance = 24;

    struct Settings {
        int spots = 1;
        bool sun = true;
        int size = 1024;
    };

    GlShadowPass() = default;
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    std::string Init();
    // Chooses the lights and draws their maps; leaves the framebuffer and viewport to the
    // caller to restore.
    void Render(const RenderFrame& frame, const Settings& settings, GlMeshCache& meshes);
    // The map slot of light `index` of the frame, -1 for none.
    int SlotOf(size_t lightIndex) const;
    // Binds the maps to texture units `spotUnit` and `sunUnit` and sets the mesh program's
    // shadow uniforms.
    void Bind(GlProgram& mesh, int spotUnit, int sunUnit) const;

private:
    void Choose(const RenderFrame& frame, const Settings& settings);
    void EnsureMaps(int size);
    void DrawDepth(const RenderFrame& frame, const glm::mat4& lightViewProj, GlMeshCache& meshes);

    GlProgram program_;
    GLuint fbo_ = 0, spotMaps_ = 0, sunMap_ = 0;
    int size_ = 0;
    std::vector<int> slotOfLight_;
    std::array<glm::mat4, kMaxSpots + 1> matrices_{};
    std::array<float, kMaxSpots + 1> texel_{};
    std::vector<std::pair<float, size_t>> ranked_;
};

}  // namespace hw
