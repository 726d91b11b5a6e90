/*
 * Renders a whole frame: shadow maps first, then the 3D view into an offscreen target, then the
 * post pass into the window, and last the screen canvases on top. Impl owns the passes and the
 * caches they share, and the public methods forward to it. Inside the view, opaque meshes come
 * before the blended items, which are sorted far to near. A stereo frame repeats the view, post
 * and canvas steps for two side-by-side viewports, while shadows, clearing and resolving happen
 * once. The steps rely on the framebuffer bound by the one before, so their order matters.
 */
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/GlMatrices.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlMeshPass.h"
#include "platform/render/GlPostPass.h"
#include "platform/render/GlQuadPass.h"
#include "platform/render/GlRenderTarget.h"
#include "platform/render/GlShadowPass.h"
#include "platform/render/GlTextureCache.h"

namespace hw {

namespace {

// Both limits are declared twice; changing only one stops the build here.
static_assert(GlRenderer::kMaxLights == GlMeshPass::kMaxLights);
static_assert(GlRenderer::kMaxShadowedSpots == GlShadowPass::kMaxSpots);

// Builds the camera's placement in the world and inverts it to get world-to-camera. GLM's
// quaternion constructor takes w first.
glm::mat4 ViewMatrix(Vector3 position, Quaternion rotation) {
    glm::quat q(rotation.w, rotation.x, rotation.y, rotation.z);
    glm::mat4 world = glm::translate(glm::mat4(1), ToGlm(position)) * glm::mat4_cast(q);
    return glm::inverse(world);
}

// Window and picture columns are kept apart because the picture may be smaller than the window.
struct Eye {
    int x, width;            // in the window
    int sceneX, sceneWidth;  // in the 3D view's picture
    Vector3 position;
};

// One eye, or two side by side for the stereo view; `sw` is the 3D view's picture width.
std::vector<Eye> EyesFor(const RenderFrame& frame, int width, int sw) {
    std::vector<Eye> eyes;
    const Vector3 right = frame.view.rotation * Vector3::right();
    if (frame.stereo) {
        const float half = frame.eyeSeparation * 0.5f;
        eyes.push_back({0, width / 2, 0, sw / 2, frame.view.position - right * half});
        // The second eye takes the remainder, so an odd width leaves no gap: 1281 splits into 640
        // and 641.
        eyes.push_back({width / 2, width - width / 2, sw / 2, sw - sw / 2,
                        frame.view.position + right * half});
    } else {
        eyes.push_back({0, width, 0, sw, frame.view.position});
    }
    return eyes;
}

// Left-handed, with depth from -1 to 1. The limits catch degenerate cameras: a field of view of 0
// becomes 1 degree, a near plane of 0 becomes 0.001, and near 0.3 with far 0.1 moves far to 0.31.
glm::mat4 Projection(const FrameView& view, float aspect) {
    return glm::perspectiveLH_NO(glm::radians(std::clamp(view.fieldOfView, 1.0f, 179.0f)), aspect,
                                 std::max(view.nearClip, 1e-3f),
                                 std::max(view.farClip, view.nearClip + 1e-2f));
}

}  // namespace

// The passes delete GL objects in their destructors, so the context has to be current when this
// goes away.
struct GlRenderer::Impl {
    Quality quality;
    Features features;
    GlTextureCache textures;
    GlMeshCache meshes;
    GlRenderTarget target;
    GlMeshPass meshPass;
    GlQuadPass quadPass;
    GlPostPass postPass;
    GlShadowPass shadowPass;
    int maxSamples = 0;
    bool reportedError = false;

    std::string Init(const FontAtlas& font) {
        if (std::string err = meshPass.Init(); !err.empty()) return err;
        if (std::string err = quadPass.Init(); !err.empty()) return err;
        if (std::string err = postPass.Init(); !err.empty()) return err;
        if (std::string err = shadowPass.Init(); !err.empty()) return err;
        textures.Init(font);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        return {};
    }

    // What is drawn over the opaque meshes, far to near: blended meshes and world quads.
    struct Blended {
        float distance;
        // One of the two pointers is set and the other is null; DrawBlended chooses the pass by
        // testing quads.
        const FrameMesh* mesh;
        const QuadBatch* quads;
    };

    // The items point into the frame, so the list must not outlive it.
    static std::vector<Blended> BlendedOf(const RenderFrame& frame) {
        std::vector<Blended> items;
        for (const FrameMesh& m : frame.meshes)
            if (m.color.a < 1) items.push_back({m.viewDistance, &m, nullptr});
        for (const QuadBatch& b : frame.worldQuads) items.push_back({b.viewDistance, nullptr, &b});
        // Stable, so items at equal distance keep their order, meshes before quads, and do not
        // swap from frame to frame.
        std::stable_sort(items.begin(), items.end(), [](const Blended& a, const Blended& b) {
            return a.distance > b.distance;
        });
        return items;
    }

    void DrawBlended(const RenderFrame& frame, const std::vector<Blended>& items,
                     const glm::mat4& viewProj, Vector3 eye) {
        std::vector<const QuadBatch*> run;  // neighbouring quads go out in one stream
        // A mesh between quads forces the collected run out first to keep the order. Quads at 9
        // and 8, a mesh at 5 and a quad at 3 give two quad draws around one mesh draw. An empty
        // run costs nothing, as the quad pass returns at once.
        auto flush = [&] {
            quadPass.Draw(run, viewProj, true, textures);
            run.clear();
        };
        for (const Blended& item : items) {
            if (item.quads) {
                run.push_back(item.quads);
                continue;
            }
            flush();
            // Begun anew for each blended mesh, because a quad draw in between switches the
            // program and texture bindings.
            meshPass.Begin(frame, viewProj, eye, textures, shadowPass);
            meshPass.Draw(*item.mesh, frame.lights, quality.maxLights, true, meshes, textures);
            meshPass.End();
        }
        flush();
    }

    void DrawView(const RenderFrame& frame, const std::vector<Eye>& eyes, int sh) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // the engine's meshes wind clockwise seen from the front
        // Distances come with the frame and not per eye, so one sorted list serves both eyes.
        const std::vector<Blended> blended = BlendedOf(frame);
        for (const Eye& eye : eyes) {
            glViewport(eye.sceneX, 0, eye.sceneWidth, sh);
            const float aspect = static_cast<float>(eye.sceneWidth) / sh;
            glm::mat4 viewProj =
                Projection(frame.view, aspect) * ViewMatrix(eye.position, frame.view.rotation);
            meshPass.Begin(frame, viewProj, eye.position, textures, shadowPass);
            // Opaque meshes go first so that their depth is there for the blended items to be
            // tested against. The alpha test complements the one in BlendedOf.
            for (const FrameMesh& m : frame.meshes)
                if (m.color.a >= 1)
                    meshPass.Draw(m, frame.lights, quality.maxLights, false, meshes, textures);
            meshPass.End();
            DrawBlended(frame, blended, viewProj, eye.position);
        }
    }

    void Present(const RenderFrame& frame, const std::vector<Eye>& eyes, int height) {
        // A copy, so that left-out features can be zeroed without touching the frame.
        FramePost post = frame.post;
        if (!features.bloom) post.bloom = 0;
        if (!features.fogAndVignette) post.vignette = 0;
        if (post.enabled && post.bloom > 0) postPass.Bloom(target);
        // Bloom leaves its own framebuffer bound and the depth test on, so these calls have to
        // follow it. Culling goes off so that the full-screen triangle's winding does not matter.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        postPass.Begin(post, frame.time, target, features.toneMap);
        const float sw = static_cast<float>(target.width());
        for (const Eye& eye : eyes) {
            glViewport(eye.x, 0, eye.width, height);
            // Show takes fractions of the picture's width: in a picture 1280 wide, the right eye
            // passes 0.5 and 0.5.
            postPass.Show(static_cast<float>(eye.sceneX) / sw,
                          static_cast<float>(eye.sceneWidth) / sw);
        }
    }

    // Draws straight into the window framebuffer that Present left bound, after the post pass, so
    // bloom and grain do not touch the canvases.
    void DrawScreen(const RenderFrame& frame, const std::vector<Eye>& eyes, int height) {
        std::vector<const QuadBatch*> screenBatches;
        for (const QuadBatch& b : frame.screenQuads) screenBatches.push_back(&b);
        for (const Eye& eye : eyes) {
            glViewport(eye.x, 0, eye.width, height);
            // Without a canvas size one unit is one window pixel. With one, the whole canvas is
            // squeezed into each eye's viewport, its origin at the lower left.
            const float cw = frame.canvasWidth > 0 ? frame.canvasWidth : eye.width;
            const float ch = frame.canvasHeight > 0 ? frame.canvasHeight : height;
            glm::mat4 ortho = glm::ortho(0.0f, cw, 0.0f, ch, -1.0f, 1.0f);
            quadPass.Draw(screenBatches, ortho, false, textures);
        }
    }

    void Render(const RenderFrame& frame, int width, int height) {
        width = std::max(1, width);
        height = std::max(1, height);
        const float scale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
        // Rounds to the nearest pixel: 1366 at scale 0.75 is 1024.5, which gives 1025.
        const int sw = std::max(1, static_cast<int>(std::lround(width * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(height * scale)));
        // A request above the driver's limit is lowered to it; 1 or less turns multisampling off.
        target.Ensure(sw, sh, quality.msaa > 1 ? std::min(quality.msaa, maxSamples) : 0);
        const std::vector<Eye> eyes = EyesFor(frame, width, sw);
        if (frame.hasView) {
            const bool shadows = features.shadows;
            shadowPass.Render(frame,
                              {shadows ? std::min(quality.shadowedSpots, kMaxShadowedSpots) : 0,
                               shadows && quality.sunShadow, quality.shadowMapSize},
                              meshes);
            meshPass.SetLeftOut(!features.textures, !features.fogAndVignette);
        }

        // Bound only now, since Ensure may have left framebuffer 0 bound. Without a view, the
        // target still gets the background colour.
        glBindFramebuffer(GL_FRAMEBUFFER, target.drawFbo());
        glViewport(0, 0, sw, sh);
        const Color bg = frame.view.background;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (frame.hasView) DrawView(frame, eyes, sh);
        // The post pass samples the plain picture, so the samples have to be resolved before
        // Present.
        target.Resolve();
        Present(frame, eyes, height);
        DrawScreen(frame, eyes, height);
        glViewport(0, 0, width, height);
        textures.ForgetLost();
        meshes.ForgetLost();
        // The error is fetched in every frame, but only the first one is logged, so a lasting
        // fault cannot flood the log.
        if (GLenum err = glGetError(); err != GL_NO_ERROR && !reportedError) {
            reportedError = true;
            Log::Diag("render: GL error " + std::to_string(err) + " in a frame");
        }
    }
};

GlRenderer::Quality GlRenderer::QualityFor(int level) {
    // Out-of-range levels take the nearest preset: -1 acts as 0 and 5 as 2. The values below are
    // positional and follow the field order of Quality.
    switch (std::clamp(level, 0, 2)) {
        case 0:
            return {0.75f, 0, 8, 0, false, 1024};
        case 1:
            return {1.0f, 2, 8, 1, true, 1024};
        default:
            return {1.0f, 4, 16, 4, true, 2048};
    }
}

// Constructor and destructor are defined here because unique_ptr needs the complete Impl.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

std::string GlRenderer::Init(const FontAtlas& font) {
    DriverAllocations compilingShaders;
    return impl_->Init(font);
}
// Takes effect at the next Render, where Ensure remakes the target if its size or sample count
// changed.
void GlRenderer::SetQuality(const Quality& quality) {
    impl_->quality = quality;
}
const GlRenderer::Quality& GlRenderer::quality() const {
    return impl_->quality;
}
void GlRenderer::SetFeatures(const Features& features) {
    impl_->features = features;
}

void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
    impl_->Render(frame, width, height);
}

void GlRenderer::Finish() const {
    glFinish();
}

// Reads the window's framebuffer, so call it after Render and before the buffers are swapped,
// which may leave the contents undefined.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures are stored top row first.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // With height 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * stride,
                    rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride);
    // Blending can leave other values in the window's alpha, so the picture is made opaque.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace hw
