/*
 * Gives the lights that matter most a depth map and hands the maps to the mesh shader. Init comes
 * first, as it builds the program and the framebuffer. Each Render then ranks the lights, makes
 * sure the maps have the right size, and for each chosen light stores a world-to-map matrix and a
 * texel size before drawing the casters. SlotOf and Bind report what the last Render left behind,
 * so they belong after it and before the mesh pass.
 */
#include "platform/render/GlShadowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlMatrices.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlShaderSources.h"

namespace hw {

namespace {

// Map coordinates run 0..1 where clip space runs -1..1.
const glm::mat4 kToMap =
    glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));

// A look-at matrix breaks down when the up vector is parallel to the view: a lamp pointing
// straight down would get a zero cross product with +y. Within about 8 degrees of vertical, z
// takes over. Expects a unit vector.
glm::vec3 UpFor(glm::vec3 dir) {
    return std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
}

// Allocates storage without contents and leaves the texture bound; `layers` counts only for the
// array target.
GLuint DepthTexture(GLenum target, int size, int layers) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(target, t);
    if (target == GL_TEXTURE_2D_ARRAY)
        glTexImage3D(target, 0, GL_DEPTH_COMPONENT24, size, size, layers, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
    else
        glTexImage2D(target, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
    // The default minifying filter wants mipmaps, and with none here the texture would be
    // incomplete.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader's shadow samplers need comparison switched on. LEQUAL yields 1, lit, where the
    // point is no farther from the light than the stored depth.
    glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

// What a spot's shadow is worth to this view: bright, wide-reaching lights near the eye
// first, so the flashlight in the hand always keeps its shadows.
float Importance(const FrameLight& l, Vector3 eye) {
    // With intensity 2 and range 10 a light scores 20 at the eye and 2 at 9 m. The added 1 avoids
    // a division by zero when the light sits at the eye.
    return l.intensity * l.range / (1 + Vector3::Distance(l.position, eye));
}

// The limits keep the projection valid: the widened angle ends at 174 degrees, below 180, and the
// near plane stays in front of the far one, 0.02 against 0.2 m at the shortest range. Render
// repeats the angle's clamp and margin for the texel size, so change both together.
glm::mat4 SpotMatrix(const FrameLight& l) {
    const glm::vec3 pos = ToGlm(l.position), dir = glm::normalize(ToGlm(l.direction));
    const float fov = std::clamp(l.spotAngle, 1.0f, 170.0f) + 4;  // a margin for the filter
    const float range = std::max(l.range, 0.2f);
    return kToMap *
           glm::perspectiveLH_NO(glm::radians(fov), 1.0f, std::min(0.05f, range * 0.1f), range) *
           glm::lookAtLH(pos, pos + dir, UpFor(dir));
}

// An orthographic box of kSunDistance around the view's near part, moved in whole texels
// so that the shadows' edges hold still while the eye moves.
glm::mat4 SunMatrix(const FrameLight& l, const FrameView& view, int size) {
    const float radius = GlShadowPass::kSunDistance * 0.5f;
    const glm::vec3 dir = glm::normalize(ToGlm(l.direction));
    const Vector3 ahead = view.position + view.rotation * Vector3::forward() * radius;
    // Looking from the world's origin makes this a pure rotation, so the texel grid below is fixed
    // in the world and doesn't travel with the eye.
    glm::mat4 look = glm::lookAtLH(glm::vec3(0), dir, UpFor(dir));
    glm::vec3 centre = glm::vec3(look * glm::vec4(ToGlm(ahead), 1));
    // At 1024 texels one covers 24 / 1024 = 0.0234 m, so a centre at x = 1 m snaps down to 42
    // texels, 0.984 m.
    const float texel = 2 * radius / static_cast<float>(size);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const float depth = radius * 4;  // room for casters behind the box
    return kToMap *
           glm::orthoLH_NO(centre.x - radius, centre.x + radius, centre.y - radius,
                           centre.y + radius, centre.z - depth, centre.z + radius) *
           look;
}

}  // namespace

// Needs the GL context current; names still 0 are ignored by GL.
GlShadowPass::~GlShadowPass() {
    glDeleteFramebuffers(1, &fbo_);
    GLuint maps[] = {spotMaps_, sunMap_};
    glDeleteTextures(2, maps);
}

std::string GlShadowPass::Init() {
    // A build error is returned as text, and the framebuffer is then not created.
    if (std::string err = program_.Build(glsl::kShadowVertex, glsl::kShadowFragment); !err.empty())
        return err;
    glGenFramebuffers(1, &fbo_);
    return {};
}

// Both maps share one side length and are replaced together. The old depth is lost, which is fine
// because Render redraws each slot it hands out afterwards.
void GlShadowPass::EnsureMaps(int size) {
    if (size == size_) return;
    GLuint maps[] = {spotMaps_, sunMap_};
    glDeleteTextures(2, maps);
    size_ = size;
    spotMaps_ = DepthTexture(GL_TEXTURE_2D_ARRAY, size, kMaxSpots);
    sunMap_ = DepthTexture(GL_TEXTURE_2D, size, 1);
}

// Leaves one entry per light in frame order, -1 for no map. Scores are negated so that an
// ascending sort puts the best first: scores 5, 20 and 8 with two spots allowed give slots -1, 0
// and 1. Equal scores favour the earlier light, and so do equally strong suns.
void GlShadowPass::Choose(const RenderFrame& frame, const Settings& settings) {
    slotOfLight_.assign(frame.lights.size(), -1);
    ranked_.clear();
    int sun = -1;
    for (size_t i = 0; i < frame.lights.size(); ++i) {
        const FrameLight& l = frame.lights[i];
        if (!l.castsShadows || l.intensity <= 0) continue;
        if (l.kind == FrameLightKind::Spot)
            ranked_.push_back({-Importance(l, frame.view.position), i});
        else if (l.kind == FrameLightKind::Directional && settings.sun &&
                 (sun < 0 || l.intensity > frame.lights[static_cast<size_t>(sun)].intensity))
            sun = static_cast<int>(i);
    }
    std::stable_sort(ranked_.begin(), ranked_.end());
    // The clamp keeps slots within the array's kMaxSpots layers, whatever the settings ask for.
    const size_t spots = std::min<size_t>(ranked_.size(), std::clamp(settings.spots, 0, kMaxSpots));
    for (size_t k = 0; k < spots; ++k) slotOfLight_[ranked_[k].second] = static_cast<int>(k);
    if (sun >= 0) slotOfLight_[static_cast<size_t>(sun)] = kSunSlot;
}

// Relies on Render having the program in use and the target map attached. GL itself turns clip
// space into 0..1, so leaving kToMap in would apply that step twice and squeeze the picture into a
// corner.
void GlShadowPass::DrawDepth(const RenderFrame& frame, const glm::mat4& lightViewProj,
                             GlMeshCache& meshes) {
    // Depth in 0..1 of the map, not the map coordinates' 0..1 of x and y: undo kToMap for z.
    const glm::mat4 clip = glm::inverse(kToMap) * lightViewProj;
    for (const FrameMesh& m : frame.meshes) {
        if (!m.castsShadows || m.color.a < 1 || m.geometry.indices.empty())
            continue;  // see-through casts none
        const glm::mat4 mvp = clip * ToGlm(m.world);
        glUniformMatrix4fv(program_.At("uLightModel"), 1, GL_FALSE, glm::value_ptr(mvp));
        const GlMeshCache::Entry& g = meshes.For(m.geometry);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    }
}

void GlShadowPass::Render(const RenderFrame& frame, const Settings& settings, GlMeshCache& meshes) {
    Choose(frame, settings);
    // With no light chosen, GL state stays untouched and SlotOf answers -1 for all lights.
    if (std::none_of(slotOfLight_.begin(), slotOfLight_.end(), [](int s) { return s >= 0; }))
        return;
    EnsureMaps(std::clamp(settings.size, 64, 4096));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The framebuffer has no colour attachment, and GL 3.3 calls it incomplete unless both buffers
    // are GL_NONE.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, size_, size_);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask too, so it must be on before the maps are cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // thin walls and planes cast from either side
    // Stores depths slightly farther away, more so on slopes, which together with the shader's
    // push along the normal stops surfaces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    program_.Use();
    for (size_t i = 0; i < slotOfLight_.size(); ++i) {
        const int slot = slotOfLight_[i];
        if (slot < 0) continue;
        const FrameLight& l = frame.lights[i];
        if (slot == kSunSlot) {
            glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, sunMap_, 0);
            matrices_[kSunSlot] = SunMatrix(l, frame.view, size_);
            texel_[kSunSlot] = kSunDistance / static_cast<float>(size_);
        } else {
            glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, spotMaps_, 0, slot);
            matrices_[static_cast<size_t>(slot)] = SpotMatrix(l);
            const float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 170.0f) + 4) * 0.5f;
            // Width of one texel at 1 m from the lamp; the shader multiplies it by the distance. A
            // 60 degree spot at 1024 texels gives 2 * tan(32°) / 1024 = 0.0012, or about 1.2 cm at
            // 10 m.
            texel_[static_cast<size_t>(slot)] = 2 * std::tan(half) / static_cast<float>(size_);
        }
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawDepth(frame, matrices_[static_cast<size_t>(slot)], meshes);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Culling ends up on regardless of how it was before the call.
    glEnable(GL_CULL_FACE);
}

// The range check also covers calls made before the first Render.
int GlShadowPass::SlotOf(size_t lightIndex) const {
    return lightIndex < slotOfLight_.size() ? slotOfLight_[lightIndex] : -1;
}

// The mesh program must already be in use, since glUniform calls act on the current one. The two
// units must differ, because GL refuses to draw when samplers of different types share a unit.
void GlShadowPass::Bind(GlProgram& mesh, int spotUnit, int sunUnit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + spotUnit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, spotMaps_);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + sunUnit));
    glBindTexture(GL_TEXTURE_2D, sunMap_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(mesh.At("uSpotShadows"), spotUnit);
    glUniform1i(mesh.At("uSunShadow"), sunUnit);
    // Uploads the whole array from its first element; matrices of unused slots may be stale, but
    // no light's slot points at them.
    glUniformMatrix4fv(mesh.At("uShadowMatrix"), kMaxSpots + 1, GL_FALSE,
                       glm::value_ptr(matrices_[0]));
    glUniform1fv(mesh.At("uShadowTexel"), kMaxSpots + 1, texel_.data());
    // Before any map exists the size is 0, and the step stays 0 instead of dividing by it.
    const float step = size_ > 0 ? 1.0f / static_cast<float>(size_) : 0;
    const float steps[4] = {step, step, step, step};
    glUniform2fv(mesh.At("uShadowStep"), 2, steps);
}

}  // namespace hw
