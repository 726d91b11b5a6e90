#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/WorldModule.h"
#include "platform/math/Color.h"
#include "platform/render/CanvasSystem.h"

namespace hw {

class Camera;
class Light;
class OverlayPainter;
class MeshRenderer;
class ParticleEffect;
class PostProcessing;
class ReflectionProbe;
class SpriteRenderer;
class TextMesh3D;
class RenderModule;

// The scene's lighting settings ("settings" block of the scene file).
struct RenderSettings {
    Color ambient;  // from above (and from everywhere unless a hemisphere)
    Color fogColor;
    float fogDensity = 0;  // 0: no fog
    Color ambientGround;   // from below
};

// Draws a frame from the model (the GL back end); headless runs have none.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(RenderModule& frame) = 0;
};

// What there is to draw this frame, for the back end: everything enabled on an active
// object, in hierarchy order unless said otherwise. The lists are gathered by Collect()
// (RenderStep does it before drawing) and point at components that live at least until
// the end of the frame.
class RenderModule : public WorldModule {
public:
    explicit RenderModule(World& world);
    ~RenderModule() override;

    int order() const override { return 100; }  // after the modules that move things
    void RenderStep() override;
    void Collect();

    // By depth, lowest (drawn first) first.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    // By sorting order, lowest first; the back end sorts equal orders by distance.
    const std::vector<SpriteRenderer*>& spriteRenderers() const { return sprites_; }
    const std::vector<TextMesh3D*>& textMeshes() const { return texts_; }
    // Playing or not; the back end draws the playing ones.
    const std::vector<ParticleEffect*>& particleEffects() const { return particles_; }
    const std::vector<ReflectionProbe*>& reflectionProbes() const { return probes_; }
    // The main camera (see Camera::main), or null.
    Camera* mainCamera() const { return main_; }
    // The enabled post-processing on the main camera, or null.
    PostProcessing* postProcessing() const { return post_; }
    const std::vector<CanvasDraw>& canvases() const { return canvases_; }
    RenderSettings settings() const;

    // Drawn over the screen canvases each frame, lowest order first; a name set again
    // replaces its overlay. An overlay finds what it draws each time (it may be gone).
    using Overlay = std::function<void(OverlayPainter&)>;
    struct NamedOverlay {
        std::string name;
        int order = 0;
        Overlay draw;
    };
    void SetOverlay(const std::string& name, int order, Overlay draw);
    const std::vector<NamedOverlay>& overlays() const { return overlays_; }

    // A side-by-side stereo pair instead of one view (the XR subsystems switch it).
    void SetStereo(bool on) { stereo_ = on; }
    bool stereo() const { return stereo_; }

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* backend() const { return backend_.get(); }

    // Global-illumination requests so far (GlobalIllumination).
    int emissiveChanges() const { return emissiveChanges_; }
    int environmentUpdates() const { return environmentUpdates_; }

private:
    friend struct GlobalIllumination;

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextMesh3D*> texts_;
    std::vector<ParticleEffect*> particles_;
    std::vector<ReflectionProbe*> probes_;
    Camera* main_ = nullptr;
    PostProcessing* post_ = nullptr;
    std::vector<CanvasDraw> canvases_;
    std::vector<NamedOverlay> overlays_;
    bool stereo_ = false;
    std::unique_ptr<RenderBackend> backend_;
    int emissiveChanges_ = 0;
    int environmentUpdates_ = 0;
};

}  // namespace hw
