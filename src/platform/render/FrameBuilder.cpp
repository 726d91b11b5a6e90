/*
 * Fills a plain RenderFrame from one World's render model. Build clears the frame, copies the
 * settings, then runs a short-lived Builder whose steps append meshes, lights and quad batches to
 * it. The camera step runs first because later steps measure view distances and turn particles
 * using the eye it stores. Colours of the 3D view are converted to linear light, while screen
 * canvases and overlays keep their authored values. Sprites, texts and canvas elements share the
 * same quad and text helpers, and overlays draw through the Builder itself, after the canvases.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasSystem.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RecipePatterns.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextMesh3D.h"

namespace hw {

namespace {

// The film grain of the post-processing look; the model switches the effect as a whole.
constexpr float kGrain = 0.05f;
// A phone viewer's lenses sit about this far apart.
constexpr float kEyeSeparation = 0.064f;
// Side of the square spark image in pixels; with four bytes a pixel it takes 32 * 32 * 4 = 4096
// bytes.
constexpr int kSparkSize = 32;

// Applied to a point from right to left: scale, then rotation, then translation. The quaternion
// constructor takes w first.
glm::mat4 LocalMatrix(const Transform& t) {
    const Quaternion r = t.localRotation();
    const Vector3 p = t.localPosition(), s = t.localScale();
    return glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z)) *
           glm::mat4_cast(glm::quat(r.w, r.x, r.y, r.z)) *
           glm::scale(glm::mat4(1), glm::vec3(s.x, s.y, s.z));
}

// Walks up to the root and puts each parent's matrix on the left. Multiplying whole matrices keeps
// the shear that a rotated child gets under an unevenly scaled parent, which a position, rotation
// and scale could not hold.
glm::mat4 WorldOf(const Transform& t) {
    return t.parent() ? WorldOf(*t.parent()) * LocalMatrix(t) : LocalMatrix(t);
}

// Keeps glm's column-major order, which ToGlm in GlMatrices.h relies on when it reads the 16
// floats back.
FrameMatrix ToFrame(const glm::mat4& m) {
    FrameMatrix out;
    std::copy_n(glm::value_ptr(m), 16, out.m);
    return out;
}

Color Tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Colours are authored in gamma space; the 3D view is lit in linear light.
Color Linear(Color c) {
    // Alpha is coverage, not light, so it passes through unconverted.
    return {Mathf::GammaToLinearSpace(c.r), Mathf::GammaToLinearSpace(c.g),
            Mathf::GammaToLinearSpace(c.b), c.a};
}

// A missing or zero-sized texture gives a default FrameImage. Otherwise rgba is a raw pointer to
// the pixels, and owner records the texture they belong to.
FrameImage ImageOf(const std::shared_ptr<const Texture>& t) {
    FrameImage image;
    if (!t || t->width() <= 0 || t->height() <= 0) return image;
    image.owner = t;
    image.width = t->width();
    image.height = t->height();
    image.rgba = t->pixels().data();
    return image;
}

// Four corners lower-left, lower-right, upper-right, upper-left.
void AddQuad(std::vector<QuadVertex>& v, float x0, float y0, float x1, float y1, Color c,
             float s0 = 0, float t0 = 0, float s1 = 1, float t1 = 1) {
    // The first pair of texture coordinates goes with the lower-left corner and the second with
    // the upper-right, so a caller flips an image by swapping t0 and t1.
    v.push_back({{x0, y0, 0}, {s0, t0}, c});
    v.push_back({{x1, y0, 0}, {s1, t0}, c});
    v.push_back({{x1, y1, 0}, {s1, t1}, c});
    v.push_back({{x0, y1, 0}, {s0, t1}, c});
}

// Reads the anchor as a cell in rows of three: value 5 gives column 5 % 3 = 2 and row 5 / 3 = 1.
// The order of all three enums must keep matching this.
void Anchor(TextAnchor a, TextHAlign& h, TextVAlign& v) {
    const int i = static_cast<int>(a);
    h = static_cast<TextHAlign>(i % 3);
    v = static_cast<TextVAlign>(i / 3);
}

// Text quads in a box whose lower-left corner is (x, y), y up.
void AddText(const FontAtlas& font, std::vector<QuadVertex>& v, const std::string& text,
             const TextBlock& block, float x, float y, Color c) {
    // Layout runs y down from the top of the block, so each quad is mirrored in the block's
    // height. With y = 100 and height 24, a quad from 2 to 10 lands at 114 to 122. Swapping t0 and
    // t1 along with it keeps the glyphs upright.
    for (const TextQuad& q : LayoutText(font, text, block))
        AddQuad(v, x + q.x0, y + block.height - q.y1, x + q.x1, y + block.height - q.y0, c, q.s0,
                q.t1, q.s1, q.t0);
}

// Text in the box `r` of the screen canvas (pixels from the lower left), over the view.
void PutScreenText(const FontAtlas& font, RenderFrame& frame, const std::string& text, Rect r,
                   float size, TextAnchor anchor, Color c) {
    // Without a font there are no glyphs to lay out, so the text is left out and the rest of the
    // frame still builds.
    if (!font.loaded()) return;
    QuadBatch b;
    b.depthTest = false;
    b.texture = QuadTexture::Font;
    TextBlock block;
    block.width = r.width;
    block.height = r.height;
    block.fontSize = size;
    Anchor(anchor, block.hAlign, block.vAlign);
    AddText(font, b.vertices, text, block, r.x, r.y, c);
    frame.screenQuads.push_back(std::move(b));
}

// Holds references only and lives for one Build call. View must run before any step that uses the
// eye, its axes or the camera transform.
struct Builder final : OverlayPainter {
    Builder(const FontAtlas& f, RenderModule& m, World& w, RenderFrame& out, const FrameImage& s)
        : font(f), model(m), world(w), frame(out), spark(s) {}

    const FontAtlas& font;
    RenderModule& model;
    World& world;
    RenderFrame& frame;
    const FrameImage& spark;
    Vector3 eye;
    // Right and up span the particle quads so that they face the viewer. These defaults stay in
    // use when the model has no camera.
    Vector3 eyeRight{1, 0, 0};
    Vector3 eyeUp{0, 1, 0};
    // Stays null when no camera is found; PartOfView then answers false for every transform.
    const Transform* cameraTransform = nullptr;

    float DistanceTo(Vector3 p) const { return Vector3::Distance(p, eye); }

    // Takes the main camera, or else the last one in the model's list. With neither it returns
    // early, leaving the frame's view at its reset state, and the remaining steps still run.
    void View() {
        Camera* cam = Camera::main();
        if (!cam && !model.cameras().empty()) cam = model.cameras().back();
        if (!cam) return;
        const Transform& t = cam->transform();
        frame.hasView = true;
        frame.view.position = t.position();
        frame.view.rotation = t.rotation();
        frame.view.fieldOfView = cam->fieldOfView;
        frame.view.nearClip = cam->nearClip;
        frame.view.farClip = cam->farClip;
        frame.view.background = Linear(cam->backgroundColor);
        eye = frame.view.position;
        eyeRight = t.right();
        eyeUp = t.up();
        cameraTransform = &t;
    }

    void Lights() {
        for (const Light* l : model.lights()) {
            FrameLight f;
            // Any kind other than spot or directional becomes a point light.
            f.kind = l->kind == LightKind::Spot          ? FrameLightKind::Spot
                     : l->kind == LightKind::Directional ? FrameLightKind::Directional
                                                         : FrameLightKind::Point;
            f.position = l->transform().position();
            f.direction = l->transform().forward();
            // Intensity scales the light itself (linear), not its authored colour.
            f.color = Linear(l->color);
            f.intensity = l->intensity;
            f.range = l->range;
            f.spotAngle = l->spotAngle;
            f.innerSpotAngle = l->innerSpotAngle;
            // Point lights cast no shadows here, even with their shadows flag set.
            f.castsShadows = l->shadows && l->kind != LightKind::Point;
            frame.lights.push_back(f);
        }
    }

    // A renderer's glow in the bounced light reaches the room around it.
    void BouncedLight(const Renderer& r) {
        // A black glow adds no light. Otherwise brightness comes from the colour alone, since
        // intensity and range are fixed.
        const Color c = r.giEmissive();
        if (c.r + c.g + c.b <= 0) return;
        FrameLight f;
        f.position = r.transform().position();
        f.color = Linear(c);
        f.intensity = 0.6f;
        f.range = 3;
        frame.lights.push_back(f);
    }

    // Fills in what a primitive and a model surface have in common; Meshes then adds the surface's
    // own colour and glow.
    FrameMesh MeshOf(const MeshRenderer& r, const Mesh& mesh, std::shared_ptr<const void> owner,
                     const FrameMatrix& world) const {
        FrameMesh m;
        // The mesh's address is the key under which GlMeshCache keeps the upload, and the owner
        // tells the cache when that address may be reused.
        m.geometry = {&mesh, mesh.vertices, mesh.normals, mesh.uv, mesh.indices, std::move(owner)};
        m.world = world;
        Vector3 lo, hi;
        // The bounding sphere takes half the diagonal of the world box: a box of 2 by 2 by 1 has a
        // diagonal of 3 and so a radius of 1.5. GlMeshPass picks lights by this centre and radius.
        MeshRenderer::WorldBox(r.transform(), mesh.boundsMin, mesh.boundsMax, lo, hi);
        m.centre = (lo + hi) * 0.5f;
        m.radius = (hi - lo).magnitude() * 0.5f;
        // Measured to the middle of the box, as a mesh's origin may lie far from its visible part.
        m.viewDistance = DistanceTo(m.centre);
        m.color = Linear(r.color());
        m.emission = Linear(r.emission());
        m.texture = ImageOf(r.texture());
        m.tiling = r.tiling();
        m.bump = r.bump();
        m.castsShadows = r.castShadows;
        m.objectScale = r.transform().lossyScale();
        return m;
    }

    void Meshes() {
        for (const MeshRenderer* r : model.meshRenderers()) {
            const FrameMatrix world = ToFrame(WorldOf(r->transform()));
            // A model takes precedence over the primitive; the primitive is used only when no
            // model is set.
            if (const std::shared_ptr<Model>& shape = r->model) {
                // Each surface keeps its own look under the renderer's tint and glow.
                for (const Model::Surface& s : shape->surfaces()) {
                    // This pointer shares ownership of the whole model while pointing at one
                    // surface's mesh, so the mesh lives as long as the frame holds it.
                    FrameMesh m =
                        MeshOf(*r, s.mesh, std::shared_ptr<const void>(shape, &s.mesh), world);
                    // Tint multiplies and glow adds: a white renderer without emission leaves the
                    // surface's look unchanged.
                    m.color = Tint(m.color, Linear(s.color));
                    m.emission = m.emission + Linear(s.emission);
                    // Fully transparent surfaces are dropped here and cost no draw call.
                    if (m.color.a > 0) frame.meshes.push_back(std::move(m));
                }
            } else {
                // A primitive has no owner, so GlMeshCache keeps its upload until the cache itself
                // is destroyed.
                FrameMesh m = MeshOf(*r, Mesh::Primitive(r->mesh), nullptr, world);
                if (m.color.a > 0) frame.meshes.push_back(std::move(m));
            }
            // Once for each renderer, not for each surface, and also when transparency kept its
            // meshes out of the frame.
            BouncedLight(*r);
        }
    }

    // Sprites under the camera are part of the view (the gaze reticle sits on whatever it
    // rests on): they draw over the world instead of sinking into it.
    bool PartOfView(const Transform& t) const {
        // The camera's own transform counts as well as anything below it.
        return cameraTransform && (&t == cameraTransform || t.IsChildOf(*cameraTransform));
    }

    void Sprites() {
        for (const SpriteRenderer* r : model.spriteRenderers()) {
            // A renderer without a picture is skipped altogether, its bounced light included.
            if (!r->sprite || !r->sprite->texture()) continue;
            const Sprite& s = *r->sprite;
            const Vector2 size = s.worldSize();
            const Vector2 pivot = s.pivot();
            const Rect px = s.rect();
            const auto& tex = s.texture();
            QuadBatch b;
            b.world = ToFrame(WorldOf(r->transform()));
            b.texture = QuadTexture::Image;
            b.image = ImageOf(tex);
            b.depthTest = !PartOfView(r->transform());
            b.viewDistance = DistanceTo(r->transform().position());
            const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
            // The pivot sits on the transform's origin: a width of 2 with pivot 0.5 spans -1 to 1,
            // with pivot 0 it spans 0 to 2. Dividing the pixel rect by the texture size selects
            // the sprite's part of a larger image, so x = 64 in a width of 256 becomes 0.25.
            AddQuad(b.vertices, -pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x,
                    (1 - pivot.y) * size.y, Linear(Tint(r->color, r->material().color())), px.x / w,
                    px.y / h, px.xMax() / w, px.yMax() / h);
            frame.worldQuads.push_back(std::move(b));
            BouncedLight(*r);
        }
    }

    void Texts() {
        if (!font.loaded()) return;
        for (const TextMesh3D* t : model.textMeshes()) {
            TextBlock block;
            // The font's line height is given for size 1, so this division makes one line exactly
            // characterSize tall in local units.
            block.fontSize = t->characterSize / font.lineHeight();
            block.wrap = false;
            Anchor(t->alignment, block.hAlign, block.vAlign);
            float w = 0, h = 0;
            // The first layout only measures, and its quads are dropped. AddText lays the text out
            // again in a box of the measured size, so that alignment works within the text's own
            // extent.
            LayoutText(font, t->text, block, &w, &h);
            block.width = w;
            block.height = h;
            // Turns the alignment into the point of the box that sits on the origin. Horizontal 0,
            // 1, 2 give 0, 0.5, 1 of the width; vertical 0, 1, 2 give 1, 0.5, 0 of the height, so
            // vertical 0 hangs the text below the origin.
            const float ax = static_cast<float>(block.hAlign) * 0.5f;
            const float ay = 1 - static_cast<float>(block.vAlign) * 0.5f;
            QuadBatch b;
            b.world = ToFrame(WorldOf(t->transform()));
            b.texture = QuadTexture::Font;
            b.viewDistance = DistanceTo(t->transform().position());
            AddText(font, b.vertices, t->text, block, -ax * w, -ay * h,
                    Linear(Tint(t->color, t->material().color())));
            frame.worldQuads.push_back(std::move(b));
        }
    }

    // No particle is stored between frames: birth, path and fade are worked out afresh from the
    // effect's clock and the particle's index.
    void Particles() {
        for (const ParticleEffect* p : model.particleEffects()) {
            if (!p->isPlaying()) continue;
            const Transform& t = p->transform();
            const Vector3 origin = t.position();
            // The lower bound keeps the divisions by life below away from zero.
            const float life = std::max(p->startLifetime, 1e-3f);
            const float now = p->time();
            QuadBatch b;
            b.texture = QuadTexture::Image;
            b.image = spark;
            b.blend = QuadBlend::Additive;
            b.viewDistance = DistanceTo(origin);
            // Births from the rate so far: 2 seconds at 10 a second give 20. A rate of zero or
            // less gives none, leaving only burst indices, so the division by rate below is not
            // reached.
            const int fromRate = p->rate > 0 ? static_cast<int>(now * p->rate) : 0;
            const int count = std::min(std::max(p->burst, 0) + fromRate, 2000);
            for (int i = 0; i < count; ++i) {
                // Burst particles are all born at time 0 and the others follow one by one: with a
                // burst of 5 and a rate of 10, index 5 is born at 0.1 seconds.
                const float born = i < p->burst ? 0.0f : (i - p->burst + 1) / p->rate;
                const float age = now - born;
                if (age < 0 || age >= life) continue;
                // The hash gets only this index and a channel number, never the time, so a
                // particle's direction and speed do not hang on the current frame. Each property
                // needs its own channel, or they would vary together.
                const auto k = static_cast<uint32_t>(i);
                // Within a 25° cone around the forward axis.
                const float spread = 0.45f * std::sqrt(Hash01(k, 0));
                const float around = 6.2831853f * Hash01(k, 1);
                Vector3 dir = t.forward() + t.right() * (std::cos(around) * spread) +
                              t.up() * (std::sin(around) * spread);
                // Hash values from 0 to 1 give 0.6 to 1.4 times the start speed.
                const float speed = p->startSpeed * (0.6f + 0.8f * Hash01(k, 2));
                // Motion is a straight line from the effect's present position, so moving the
                // effect carries its live particles along.
                const Vector3 at = origin + dir.normalized() * (speed * age);
                const float half = p->startSize * 0.5f;
                Color c = Linear(p->color);
                // Fades linearly to nothing at the end of life; halfway through, half the alpha is
                // left.
                c.a *= 1 - age / life;
                // Built from the camera's axes, the quad faces the viewer. Its corners are already
                // in world space, which is why this batch sets no world matrix.
                const Vector3 r = eyeRight * half, u = eyeUp * half;
                const Vector3 corners[4] = {at - r - u, at + r - u, at + r + u, at - r + u};
                const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int q = 0; q < 4; ++q) b.vertices.push_back({corners[q], uv[q], c});
            }
            if (!b.vertices.empty()) frame.worldQuads.push_back(std::move(b));
            // A burst that does not repeat is a flash: it lights its surroundings briefly.
            if (!p->loop && now < life) {
                FrameLight flash;
                flash.position = origin + t.forward() * 0.1f;
                flash.color = Linear(p->color);
                // Falls in a straight line from 2.5 at the start to 0 at the end of the life;
                // halfway it is 1.25.
                flash.intensity = 2.5f * (1 - now / life);
                flash.range = 5;
                frame.lights.push_back(flash);
            }
        }
    }

    // Appends the image before the label, so the text follows its background in the list. Both
    // batches start as copies of `b`, which carries the canvas's matrix, depth setting and
    // distance.
    void Element(const CanvasDraw& canvas, const UIElement& e, QuadBatch& b, float scale) {
        const Rect& r = e.rect;
        const bool inWorld = canvas.canvas->renderMode == CanvasRenderMode::World;
        // World canvases belong to the linear 3D view; screen canvases keep their authored
        // colours.
        auto shade = [&](Color c) { return inWorld ? Linear(c) : c; };
        if (e.image) {
            QuadBatch img = b;
            const auto& tex = e.image->sprite ? e.image->sprite->texture() : nullptr;
            if (tex) {
                img.texture = QuadTexture::Image;
                img.image = ImageOf(tex);
            }
            AddQuad(img.vertices, r.x, r.y, r.xMax(), r.yMax(), shade(e.image->color));
            Push(canvas, std::move(img));
        }
        if (e.label && !e.label->text.empty() && font.loaded()) {
            QuadBatch text = b;
            text.texture = QuadTexture::Font;
            TextBlock block;
            block.width = r.width;
            block.height = r.height;
            // Only the font size is scaled here; the element's rect is used as it comes.
            block.fontSize = static_cast<float>(e.label->fontSize) * scale;
            Anchor(e.label->alignment, block.hAlign, block.vAlign);
            AddText(font, text.vertices, e.label->text, block, r.x, r.y, shade(e.label->color));
            Push(canvas, std::move(text));
        }
    }

    // Drops batches without vertices and sorts the others by the canvas's render mode.
    void Push(const CanvasDraw& canvas, QuadBatch b) {
        if (b.vertices.empty()) return;
        (canvas.canvas->renderMode == CanvasRenderMode::World ? frame.worldQuads
                                                              : frame.screenQuads)
            .push_back(std::move(b));
    }

    void Canvases(const std::vector<CanvasDraw>& canvases) {
        for (const CanvasDraw& c : canvases) {
            QuadBatch b;
            const bool inWorld = c.canvas->renderMode == CanvasRenderMode::World;
            float scale = c.scale;
            if (inWorld) {
                // Elements of a world canvas are placed by its transform, which already carries
                // the size, so text scale stays at 1.
                b.world = ToFrame(WorldOf(c.canvas->transform()));
                b.viewDistance = DistanceTo(c.canvas->transform().position());
                scale = 1;
            } else {
                // Screen canvases lie over the view and must not be hidden by its depth.
                b.depthTest = false;
            }
            for (const UIElement& e : c.elements) Element(c, e, b, scale);
        }
    }

    float width() const override { return frame.canvasWidth; }
    float height() const override { return frame.canvasHeight; }

    // Covers the whole canvas, which in stereo is the size of one eye.
    void Panel(Color c) override {
        QuadBatch b;
        b.depthTest = false;
        AddQuad(b.vertices, 0, 0, frame.canvasWidth, frame.canvasHeight, c);
        frame.screenQuads.push_back(std::move(b));
    }

    void Text(const std::string& text, Rect box, float size, TextAnchor anchor, Color c) override {
        PutScreenText(font, frame, text, box, size, anchor, c);
    }

    // Each overlay calls back into Panel and Text, which append to the screen quads after those of
    // the canvases.
    void Overlays() {
        for (const RenderModule::NamedOverlay& o : model.overlays()) o.draw(*this);
    }
};

}  // namespace

// Keeps a reference to the font, which must outlive the builder, and paints the spark once for all
// frames.
FrameBuilder::FrameBuilder(const FontAtlas& font) : font_(font) {
    sparkPixels_.resize(kSparkSize * kSparkSize * 4);
    for (int y = 0; y < kSparkSize; ++y)
        for (int x = 0; x < kSparkSize; ++x) {
            // Maps pixel centres to -1..1, so column 0 lies at -0.96875. The distance is capped at
            // 1, otherwise the squared falloff would rise again in the corners.
            const float dx = (x + 0.5f) / kSparkSize * 2 - 1, dy = (y + 0.5f) / kSparkSize * 2 - 1;
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &sparkPixels_[static_cast<size_t>(y * kSparkSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // White throughout, with the shape in alpha only: at half the radius, 255 * 0.5 * 0.5
            // is stored as 63.
            p[3] = static_cast<uint8_t>(255 * (1 - d) * (1 - d));
        }
    // Serves only as an ownership token for the spark image; the pixels themselves live in
    // sparkPixels_.
    spark_ = std::make_shared<int>(0);
}

// Must follow Build, which clears the frame. Sizes are in 720ths of the canvas height, so at 1440
// a unit is 2 pixels and the text size 32. The box leaves 8 units at either side and 6 above.
void FrameBuilder::AddCornerText(RenderFrame& frame, const std::string& text) const {
    const float unit = frame.canvasHeight / 720;
    PutScreenText(
        font_, frame, text,
        {8 * unit, frame.canvasHeight - 30 * unit, frame.canvasWidth - 16 * unit, 24 * unit},
        16 * unit, TextAnchor::UpperRight, {1, 1, 0.6f, 1});
}

FrameMatrix FrameBuilder::WorldMatrix(const Transform& t) {
    return ToFrame(WorldOf(t));
}

void FrameBuilder::Build(RenderModule& model, RenderFrame& frame) {
    World& world = model.world();
    // Starts from an empty frame, so nothing of the previous one carries over.
    frame = RenderFrame();
    const RenderSettings settings = model.settings();
    frame.ambient = Linear(settings.ambient);
    frame.ambientGround = Linear(settings.ambientGround);
    frame.fogColor = Linear(settings.fogColor);
    frame.fogDensity = settings.fogDensity;
    frame.time = world.time().unscaledTime();
    frame.stereo = model.stereo();
    frame.eyeSeparation = kEyeSeparation;
    // A reference, because the stereo branch below changes the width for a moment.
    Resolution& screen = world.app().screen;
    // Two eyes share the screen side by side: a width of 1920 gives each 960, and an odd pixel is
    // dropped.
    frame.canvasWidth = static_cast<float>(frame.stereo ? screen.width / 2 : screen.width);
    frame.canvasHeight = static_cast<float>(screen.height);

    FrameImage spark;
    spark.owner = spark_;
    spark.width = spark.height = kSparkSize;
    // Points into this builder's own vector, so the builder has to outlive any use of the frame's
    // spark image.
    spark.rgba = sparkPixels_.data();

    Builder b(font_, model, world, frame, spark);
    b.View();
    b.Lights();
    b.Meshes();
    b.Sprites();
    b.Texts();
    b.Particles();
    if (const PostProcessing* post = model.postProcessing()) {
        frame.post.enabled = true;
        frame.post.bloom = post->bloom;
        frame.post.vignette = post->vignette;
        frame.post.grain = kGrain;
    }
    if (frame.stereo) {
        // Each eye shows the whole screen canvas, laid out for the eye's own size.
        const int width = screen.width;
        screen.width = static_cast<int>(frame.canvasWidth);
        std::vector<CanvasDraw> perEye = world.Module<CanvasSystem>().Collect();
        // Put back at once, before anything else reads the width; it was halved only so that
        // Collect lays out for one eye.
        screen.width = width;
        b.Canvases(perEye);
    } else {
        // The lists collected earlier already fit the full screen, so no second layout is needed.
        b.Canvases(model.canvases());
    }
    b.Overlays();
}

}  // namespace hw
