#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hw {

// Everything the GL back end draws in one frame, gathered from the scene beforehand:
// plain data, so the drawing never walks the scene and the gathering needs no GL.
// Colours of the 3D view (lights, materials, fog, world quads) are linear light; screen
// quads are in the screen's sRGB, as authored. Images are sRGB either way.

// Column-major, like GL.
struct FrameMatrix {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Pixels the back end uploads once per owner (RGBA, 8 bits a channel, bottom row first).
struct FrameImage {
    std::shared_ptr<const void> owner;
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;
    explicit operator bool() const { return owner && rgba && width > 0 && height > 0; }
};

// Triangles, uploaded once per key. The built-in shapes live as long as the program and
// have no owner; a model's surfaces are uploaded again should their owner go and another
// come to live at the same key.
struct FrameGeometry {
    const void* key = nullptr;
    std::span<const Vector3> positions;
    std::span<const Vector3> normals;
    std::span<const Vector2> uv;
    std::span<const uint32_t> indices;
    std::shared_ptr<const void> owner;
};

enum class FrameLightKind { Point, Spot, Directional };

struct FrameLight {
    FrameLightKind kind = FrameLightKind::Point;
    Vector3 position;
    Vector3 direction{0, 0, 1};
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;       // whole cone, degrees
    float innerSpotAngle = 0;   // full strength inside; 0: three quarters of spotAngle
    bool castsShadows = false;  // spot and directional only
};

// Drawn opaque, or blended over what lies behind when the colour's alpha is below 1.
struct FrameMesh {
    FrameGeometry geometry;
    FrameMatrix world;
    Vector3 centre;  // bounding sphere in world space, for choosing its lights
    float radius = 1;
    float viewDistance = 0;  // blended meshes and world quads draw far to near
    Color color = Color::white();
    Color emission = Color::black();
    FrameImage texture;
    // Texture repeats per metre of the surface as placed (its object's scale counted), taken
    // along the two axes across each face; 0 keeps the mesh's own texture coordinates.
    float tiling = 0;
    Vector3 objectScale = Vector3::one();
    float bump = 0;  // how deep the texture's light and dark parts seem, metres
    bool castsShadows = true;
};

enum class QuadTexture { None, Image, Font };
enum class QuadBlend { Alpha, Additive };

struct QuadVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// Textured quads sharing one texture and placement: a sprite, a line of 3D text, a
// canvas element, a spark of a particle flash. Four vertices a quad, in the order
// lower-left, lower-right, upper-right, upper-left.
struct QuadBatch {
    FrameMatrix world;
    std::vector<QuadVertex> vertices;
    QuadTexture texture = QuadTexture::None;
    FrameImage image;
    QuadBlend blend = QuadBlend::Alpha;
    bool depthTest = true;
    float viewDistance = 0;  // world batches draw far to near
};

struct FrameView {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background = Color::black();
};

struct FramePost {
    bool enabled = false;
    float bloom = 0.6f;
    float vignette = 0.4f;
    float grain = 0.06f;
};

struct RenderFrame {
    bool hasView = false;
    FrameView view;
    Color ambient{0.2f, 0.2f, 0.2f, 1};  // from above, and from below unless ambientGround is set
    std::optional<Color> ambientGround;
    Color fogColor = Color::black();
    float fogDensity = 0;  // exponential squared fog; 0 is none
    std::vector<FrameLight> lights;
    std::vector<FrameMesh> meshes;
    std::vector<QuadBatch> worldQuads;
    // Screen canvases, the fade and full-screen panels, in pixels of one eye's screen
    // (canvasWidth × canvasHeight, from its lower-left corner), in the order they are
    // drawn; each eye's view shows the whole of it.
    std::vector<QuadBatch> screenQuads;
    float canvasWidth = 0;  // 0: the eye's viewport in window pixels
    float canvasHeight = 0;
    FramePost post;
    bool stereo = false;
    float eyeSeparation = 0.064f;
    double time = 0;
};

}  // namespace hw
