/*
 * Draws lit meshes one at a time. Begin sets what the whole pass shares, each Draw picks the
 * lights nearest in effect to its mesh and sets its material, and End releases the shared
 * bindings. Begin must come before Draw, since it selects the program and stores the shadow pass
 * that SetLights asks for slots.
 */
#include "platform/render/GlMeshPass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlMatrices.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlShaderSources.h"
#include "platform/render/GlShadowPass.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/LightPicker.h"

namespace hw {

namespace {

// Radians from the cone's axis to where a spot starts to fade; without a usable inner angle
// the inner three quarters are at full strength.
float InnerHalfAngle(const FrameLight& l, float outerHalf) {
    // Half the full angle, in radians. An inner angle of zero, or one at least as wide as the
    // outer, falls back to three quarters: an outer half of 40 degrees gives 30.
    const float inner = l.innerSpotAngle * 0.5f * 0.0174532925f;
    return inner > 0 && inner < outerHalf ? inner : outerHalf * 0.75f;
}

}  // namespace

std::string GlMeshPass::Init() {
    return program_.Build(glsl::kMeshVertex, glsl::kMeshFragment);
}

void GlMeshPass::Begin(const RenderFrame& frame, const glm::mat4& viewProj, Vector3 eye,
                       GlTextureCache& textures, const GlShadowPass& shadows) {
    program_.Use();
    glUniformMatrix4fv(program_.At("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(program_.At("uEye"), eye.x, eye.y, eye.z);
    // Without a ground colour of its own the ambient light is the same from above and below.
    const Color sky = frame.ambient, ground = frame.ambientGround.value_or(frame.ambient);
    glUniform3f(program_.At("uAmbientSky"), sky.r, sky.g, sky.b);
    glUniform3f(program_.At("uAmbientGround"), ground.r, ground.g, ground.b);
    glUniform3f(program_.At("uFogColor"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    glUniform1f(program_.At("uFogDensity"), noFog_ ? 0.0f : std::max(0.0f, frame.fogDensity));
    glUniform1i(program_.At("uTex"), 0);
    shadows_ = &shadows;
    shadows.Bind(program_, 1, 2);
    glActiveTexture(GL_TEXTURE0);
    // The sampler overrides the wrap and filter settings of whatever texture a Draw binds to unit
    // 0.
    glBindSampler(0, textures.repeatSampler());
}

// The picked lights of `lights` into the shader's arrays.
void GlMeshPass::SetLights(const std::vector<FrameLight>& lights) {
    // Sized for kMaxLights; Draw clamps the limit it gives PickLights to that number.
    float pos[kMaxLights * 4], dir[kMaxLights * 4], col[kMaxLights * 4], inner[kMaxLights];
    int shadow[kMaxLights];
    const int n = static_cast<int>(picked_.size());
    for (int k = 0; k < n; ++k) {
        const FrameLight& l = lights[static_cast<size_t>(picked_[static_cast<size_t>(k)])];
        const float kind = l.kind == FrameLightKind::Point  ? 0.0f
                           : l.kind == FrameLightKind::Spot ? 1.0f
                                                            : 2.0f;
        Vector3 d = l.direction.normalized();
        // An angle of 60 degrees gives a half angle of 30, whose cosine of about 0.866 goes to the
        // shader. The clamp keeps the cone between 1 and 179 degrees.
        const float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * 0.0174532925f;
        float* p = pos + k * 4;
        float* q = dir + k * 4;
        float* c = col + k * 4;
        p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = kind;
        q[0] = d.x, q[1] = d.y, q[2] = d.z, q[3] = std::cos(half);
        c[0] = l.color.r * l.intensity, c[1] = l.color.g * l.intensity;
        // Keeps the range above zero.
        c[2] = l.color.b * l.intensity, c[3] = std::max(l.range, 1e-3f);
        inner[k] = std::cos(InnerHalfAngle(l, half));
        // Slots are looked up by the light's index in the frame's list, not by its place among the
        // picked ones, so `lights` must keep the order the shadow pass saw.
        shadow[k] =
            shadows_ ? shadows_->SlotOf(static_cast<size_t>(picked_[static_cast<size_t>(k)])) : -1;
    }
    glUniform1i(program_.At("uLightCount"), n);
    if (n > 0) {
        glUniform4fv(program_.At("uLightPos"), n, pos);
        glUniform4fv(program_.At("uLightDir"), n, dir);
        glUniform4fv(program_.At("uLightColor"), n, col);
        glUniform1fv(program_.At("uLightInner"), n, inner);
        glUniform1iv(program_.At("uLightShadow"), n, shadow);
    }
}

void GlMeshPass::SetMaterial(const FrameMesh& m, GlTextureCache& textures) {
    glm::mat4 model = ToGlm(m.world);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(program_.At("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(program_.At("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(program_.At("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(program_.At("uEmission"), m.emission.r, m.emission.g, m.emission.b);
    const bool textured = m.texture && !noTextures_;
    glUniform1i(program_.At("uHasTex"), textured ? 1 : 0);
    glUniform1f(program_.At("uTiling"), std::max(0.0f, m.tiling));
    glUniform3f(program_.At("uObjectScale"), std::abs(m.objectScale.x), std::abs(m.objectScale.y),
                std::abs(m.objectScale.z));
    glUniform1f(program_.At("uBump"), std::max(0.0f, m.bump));
    // Untextured meshes get the white texture, so unit 0 does not keep the previous mesh's image.
    glBindTexture(GL_TEXTURE_2D, textured ? textures.For(m.texture, true) : textures.white());
}

void GlMeshPass::Draw(const FrameMesh& m, const std::vector<FrameLight>& lights, int maxLights,
                      bool blended, GlMeshCache& meshes, GlTextureCache& textures) {
    if (m.geometry.indices.empty()) return;
    PickLights(lights, m.centre, m.radius, std::clamp(maxLights, 1, kMaxLights), picked_);
    SetLights(lights);
    SetMaterial(m, textures);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces still test depth but do not write it, so they cannot hide what is drawn
        // behind them later.
        glDepthMask(GL_FALSE);
    }
    // For may upload and then leaves no vertex array bound, so the bind has to come after it.
    const GlMeshCache::Entry& g = meshes.For(m.geometry);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    if (blended) {
        // Restored for the next opaque mesh, and because the mask also governs depth clears.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void GlMeshPass::End() {
    glBindVertexArray(0);
    // Left bound, the sampler would override the settings of later textures on unit 0.
    glBindSampler(0, 0);
}

}  // namespace hw
