#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/math/Mathf.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderFrame.h"
#include "render/PictureTestSupport.h"

namespace hw {
namespace {

// A 20 × 20 m floor of two triangles, facing up.
struct Floor {
    std::vector<Vector3> positions{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    std::vector<Vector3> normals{4, Vector3{0, 1, 0}};
    std::vector<Vector2> uv{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<uint32_t> indices{0, 2, 1, 0, 3, 2};
    FrameGeometry geometry() const { return {this, positions, normals, uv, indices}; }
};

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a display the window comes from the offscreen driver.
        if (std::string err = window_.Open({"test", kWidth, kHeight, false, false}); !err.empty())
            GTEST_SKIP() << "no GL window on this machine: " << err;
        ASSERT_EQ(font_.Load(), "");
        ASSERT_EQ(renderer_.Init(font_), "");
    }

    // A camera 3 m above the floor looking straight down.
    RenderFrame TopView() const {
        RenderFrame f;
        f.hasView = true;
        f.view.position = {0, 3, 0};
        f.view.rotation = Quaternion::Euler(90, 0, 0);
        f.view.fieldOfView = 90;
        f.ambient = {0.0005f, 0.0005f, 0.0005f, 1};
        FrameMesh m;
        m.geometry = floor_.geometry();
        m.radius = 14.2f;
        m.color = {0.8f, 0.8f, 0.8f, 1};
        f.meshes.push_back(m);
        return f;
    }

    // A spot light where the camera is, shining straight down with a cone of `angle`.
    static FrameLight SpotFromTheCamera(float angle) {
        FrameLight spot;
        spot.kind = FrameLightKind::Spot;
        spot.position = {0, 3, 0};
        spot.direction = {0, -1, 0};
        spot.spotAngle = angle;
        return spot;
    }

    std::vector<uint8_t> Draw(const RenderFrame& f) {
        renderer_.Render(f, kWidth, kHeight);
        return renderer_.ReadPixels(kWidth, kHeight);
    }

    // Mean brightness of a square around (x, y), pixels from the top-left.
    static float Brightness(const std::vector<uint8_t>& rgba, int x, int y, int half = 3) {
        return test::Brightness(rgba, kWidth, x - half, y - half, x + half + 1, y + half + 1);
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    DesktopWindow window_;
    FontAtlas font_;
    GlRenderer renderer_;
    Floor floor_;
};

TEST_F(GlRendererTest, PointLightFallsOffToItsRange) {
    RenderFrame f = TopView();
    FrameLight lamp;
    lamp.position = {0, 0.5f, 0};
    lamp.range = 2.5f;
    lamp.intensity = 2;
    f.lights.push_back(lamp);
    auto px = Draw(f);
    const float centre = Brightness(px, kWidth / 2, kHeight / 2);
    // Looking down with 90° vertically, the picture's top edge is 3 m away on the floor.
    const float nearEdge = Brightness(px, kWidth / 2, kHeight / 2 - 25);
    const float outside = Brightness(px, kWidth / 2, 6);
    EXPECT_GT(centre, 150);
    EXPECT_GT(centre, nearEdge + 20);
    EXPECT_LT(outside, 10);  // beyond the range: ambient only
}

TEST_F(GlRendererTest, SpotLightLightsOnlyItsCone) {
    RenderFrame f = TopView();
    FrameLight spot = SpotFromTheCamera(30);
    spot.range = 10;
    spot.intensity = 2;
    f.lights.push_back(spot);
    auto px = Draw(f);
    EXPECT_GT(Brightness(px, kWidth / 2, kHeight / 2), 100);
    EXPECT_LT(Brightness(px, 10, kHeight / 2), 10);
}

// A spot is at full strength inside its inner angle and fades smoothly from there to its
// edge; an inner angle that is not inside the cone leaves the usual three quarters.
TEST_F(GlRendererTest, ASpotFadesFromItsInnerAngleToItsEdge) {
    auto draw = [&](float inner) {
        RenderFrame f = TopView();
        FrameLight spot = SpotFromTheCamera(40);
        spot.innerSpotAngle = inner;
        f.lights.push_back(spot);
        return Draw(f);
    };
    // 20 pixels a metre on the floor 3 m below: 8° and 16° off the cone's axis.
    const int at8 = 8, at16 = 17;
    const auto usual = draw(0);
    struct Case {
        const char* name;
        float inner;
        bool fadesEarlier;  // at 16°, than the usual three quarters (15°)
    };
    const Case cases[] = {
        {"half the cone", 20, true}, {"as wide as the cone", 40, false}, {"wider", 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto px = draw(c.inner);
        EXPECT_NEAR(Brightness(px, kWidth / 2 + at8, kHeight / 2, 1),
                    Brightness(usual, kWidth / 2 + at8, kHeight / 2, 1), 2);
        const float edge = Brightness(px, kWidth / 2 + at16, kHeight / 2, 1);
        const float usualEdge = Brightness(usual, kWidth / 2 + at16, kHeight / 2, 1);
        if (c.fadesEarlier)
            EXPECT_LT(edge, usualEdge - 20);
        else
            EXPECT_NEAR(edge, usualEdge, 2);
    }
}

TEST_F(GlRendererTest, FogHidesDistantGeometryInItsColour) {
    RenderFrame f = TopView();
    f.ambient = {1, 1, 1, 1};
    f.view.background = {0, 0, 1, 1};
    f.fogColor = {1, 0, 0, 1};
    f.fogDensity = 2;  // at 3 m nothing is left but the fog
    auto px = Draw(f);
    const size_t p = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
    EXPECT_GT(px[p], 240);
    EXPECT_LT(px[p + 1], 15);
    EXPECT_LT(px[p + 2], 15);
}

TEST_F(GlRendererTest, ScreenQuadsBlendOverTheViewInEachEye) {
    for (bool stereo : {false, true}) {
        RenderFrame f = TopView();
        f.stereo = stereo;
        QuadBatch b;
        // A half-transparent white square at the lower-left corner of the eye's canvas.
        const Color c{1, 1, 1, 0.5f};
        b.vertices = {
            {{0, 0, 0}, {}, c}, {{20, 0, 0}, {}, c}, {{20, 20, 0}, {}, c}, {{0, 20, 0}, {}, c}};
        f.screenQuads.push_back(b);
        auto px = Draw(f);
        SCOPED_TRACE(stereo ? "stereo" : "mono");
        EXPECT_NEAR(Brightness(px, 10, kHeight - 10, 2), 128, 12);
        const float rightEye = Brightness(px, kWidth / 2 + 10, kHeight - 10, 2);
        if (stereo)
            EXPECT_NEAR(rightEye, 128, 12);
        else
            EXPECT_LT(rightEye, 10);
    }
}

// A copy of the floor at height `y`, in `color`.
FrameMesh Sheet(const FrameMesh& floor, float y, Color color) {
    FrameMesh m = floor;
    m.world.m[13] = y;
    m.centre = {0, y, 0};
    m.viewDistance = 3 - y;  // the camera looks down from 3 m
    m.color = color;
    return m;
}

TEST_F(GlRendererTest, SeeThroughMeshesBlendFarToNearOverWhateverIsOpaque) {
    RenderFrame f = TopView();
    f.ambient = {1, 1, 1, 1};  // every surface shows its own colour
    const FrameMesh floor = f.meshes[0];
    f.meshes.clear();
    // Listed near first and before the opaque floor: the drawing must not follow the list.
    f.meshes.push_back(Sheet(floor, 2, {1, 0, 0, 0.5f}));
    f.meshes.push_back(Sheet(floor, 1, {0, 0, 1, 0.5f}));
    f.meshes.push_back(Sheet(floor, 0, {0, 1, 0, 1}));
    auto px = Draw(f);
    const size_t p = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
    // Green floor, blue over it, red over both: red 0.5, blue 0.25, green 0.25 in linear light.
    EXPECT_NEAR(px[p], 188, 8);
    EXPECT_NEAR(px[p + 1], 137, 8);
    EXPECT_NEAR(px[p + 2], 137, 8);
}

TEST_F(GlRendererTest, BrightLampsRollOffTowardsWhiteKeepingTheirHue) {
    RenderFrame f = TopView();
    f.meshes[0].color = {0, 0, 0, 1};
    f.meshes[0].emission = {4, 2, 1, 1};  // an orange lamp four times as bright as white
    auto px = Draw(f);
    const size_t p = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
    EXPECT_GE(px[p], 250);
    EXPECT_LT(px[p + 2] + 10, px[p + 1]);  // still orange, not a flat white patch
    EXPECT_LT(px[p + 1] + 10, px[p]);
    EXPECT_GT(px[p + 2], 160);  // but whitened: the blue is well above its quarter share (137)
}

// A 0.5 m square facing up, to cast a shadow.
struct Tile {
    std::vector<Vector3> positions{
        {-.25f, 0, -.25f}, {.25f, 0, -.25f}, {.25f, 0, .25f}, {-.25f, 0, .25f}};
    std::vector<Vector3> normals{4, Vector3{0, 1, 0}};
    std::vector<Vector2> uv{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<uint32_t> indices{0, 2, 1, 0, 3, 2};
    FrameGeometry geometry() const { return {this, positions, normals, uv, indices}; }
};

struct ShadowCase {
    const char* name;
    FrameLightKind kind;
    GlRenderer::Quality quality;
    bool shadowExpected;
    bool casterCasts = true;  // off: a thing held before the view, which casts none
};

TEST_F(GlRendererTest, LightsShadowWhatLiesBehindACasterWithoutStreakingTheRest) {
    // Light from up and to the side; the tile halfway along its way throws its shadow onto
    // the floor under the camera, at the picture's centre.
    const Vector3 from{2, 2.5f, 0};
    GlRenderer::Quality none;
    none.shadowedSpots = 0;
    none.sunShadow = false;
    const ShadowCase cases[] = {
        {"spot", FrameLightKind::Spot, GlRenderer::Quality{}, true},
        {"directional", FrameLightKind::Directional, GlRenderer::Quality{}, true},
        {"spot, no maps at this level", FrameLightKind::Spot, none, false},
        {"directional, no maps at this level", FrameLightKind::Directional, none, false},
        {"spot, caster that casts no shadows", FrameLightKind::Spot, GlRenderer::Quality{}, false,
         false},
    };
    Tile tile;
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_.SetQuality(c.quality);
        RenderFrame f = TopView();
        FrameLight l;
        l.kind = c.kind;
        l.position = from;
        l.direction = (Vector3{} - from).normalized();
        l.range = 20;
        l.spotAngle = 100;
        l.intensity = 1.5f;
        f.lights.push_back(l);
        FrameMesh caster;
        caster.geometry = tile.geometry();
        caster.world.m[12] = 1, caster.world.m[13] = 1.25f;
        caster.centre = {1, 1.25f, 0};
        caster.radius = 0.4f;
        caster.castsShadows = c.casterCasts;
        f.meshes.push_back(caster);
        auto open = Draw(f);
        f.lights[0].castsShadows = true;
        auto shadowed = Draw(f);
        const float centreOpen = Brightness(open, kWidth / 2, kHeight / 2);
        const float centreShadowed = Brightness(shadowed, kWidth / 2, kHeight / 2);
        EXPECT_GT(centreOpen, 60);
        if (c.shadowExpected)
            EXPECT_LT(centreShadowed, centreOpen * 0.3f);
        else
            EXPECT_NEAR(centreShadowed, centreOpen, 1);
        // The lit floor around it and the caster's own lit top are as bright as without
        // shadows: no acne stripes, no self-shadowing.
        for (auto [x, y] :
             {std::pair{30, 60}, std::pair{80, 20}, std::pair{80, 100}, std::pair{126, 60}})
            EXPECT_NEAR(Brightness(shadowed, x, y, 2), Brightness(open, x, y, 2), 2)
                << "at " << x << ", " << y;
    }
}

TEST_F(GlRendererTest, AHemisphereAmbientLightsUpperFacesFromTheSkyAndLowerOnesFromTheGround) {
    // The floor seen from above, and the same square turned over and seen from below.
    RenderFrame up = TopView();
    up.ambient = {0.5f, 0, 0, 1};
    up.ambientGround = Color{0, 0, 0.5f, 1};
    RenderFrame down = up;
    down.view.position = {0, -3, 0};
    down.view.rotation = Quaternion::Euler(-90, 0, 0);
    Floor ceiling;
    ceiling.normals.assign(4, Vector3{0, -1, 0});
    ceiling.indices = {0, 1, 2, 0, 2, 3};
    down.meshes[0].geometry = ceiling.geometry();
    const size_t p = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
    auto fromAbove = Draw(up);
    EXPECT_GT(fromAbove[p], 150);
    EXPECT_LT(fromAbove[p + 2], 10);
    auto fromBelow = Draw(down);
    EXPECT_LT(fromBelow[p], 10);
    EXPECT_GT(fromBelow[p + 2], 150);
}

// Black and white halves side by side: one period of a stripe along u.
struct HalfAndHalf {
    std::vector<uint8_t> pixels;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    HalfAndHalf() {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint8_t v = x < 4 ? 0 : 255;
                pixels.insert(pixels.end(), {v, v, v, 255});
            }
    }
    FrameImage image() const { return {owner, 8, 8, pixels.data()}; }
};

// Dark-to-light and light-to-dark changes along the middle row.
int Changes(const std::vector<uint8_t>& rgba, int width, int height) {
    int changes = 0;
    bool light = false;
    for (int x = 0; x < width; ++x) {
        const uint8_t v = rgba[(static_cast<size_t>(height / 2) * width + x) * 4];
        if (x > 0 && (v > 160) != light && (v > 160 || v < 90)) ++changes;
        if (v > 160 || v < 90) light = v > 160;
    }
    return changes;
}

TEST_F(GlRendererTest, TexturesRepeatPerMetreWhateverTheObjectsScale) {
    HalfAndHalf stripes;
    struct Case {
        const char* name;
        float tiling;
        float scale;  // of the floor, which is 20 m across at scale 1
        int changes;  // along the 8 m of floor across the picture
    };
    const Case cases[] = {
        {"stretched over the whole floor", 0, 1, 1},
        {"once a metre", 1, 1, 16},
        {"twice a metre", 2, 1, 32},
        {"once a metre on a floor half the size", 1, 0.5f, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderFrame f = TopView();
        f.ambient = {1, 1, 1, 1};
        FrameMesh& floor = f.meshes[0];
        floor.texture = stripes.image();
        floor.tiling = c.tiling;
        floor.objectScale = {c.scale, 1, c.scale};
        floor.world.m[0] = floor.world.m[10] = c.scale;
        const int changes = Changes(Draw(f), kWidth, kHeight);
        EXPECT_NEAR(changes, c.changes, 2);
    }
}

// Textures are painted in sRGB, lit in linear light and shown in sRGB again: under a light
// of 1 a texture shows as painted, and dimming the light darkens it the way light does, not
// the way its stored numbers would.
TEST_F(GlRendererTest, TexturesAreLitInLinearLightAndShownInSrgb) {
    struct Case {
        const char* name;
        uint8_t painted;
        float light;  // linear, from every side
    };
    const Case cases[] = {
        {"50 % grey under full white light", 128, 1},
        {"dark grey under full white light", 40, 1},
        {"white under half the light", 255, 0.5f},
        {"50 % grey under a quarter of the light", 128, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 16; ++i)
            pixels.insert(pixels.end(), {c.painted, c.painted, c.painted, 255});
        auto owner = std::make_shared<int>(0);
        RenderFrame f = TopView();
        f.ambient = {c.light, c.light, c.light, 1};
        f.meshes[0].color = Color::white();
        f.meshes[0].texture = {owner, 4, 4, pixels.data()};
        const float expected = 255 * Mathf::LinearToGammaSpace(
                                         Mathf::GammaToLinearSpace(c.painted / 255.0f) * c.light);
        EXPECT_NEAR(Brightness(Draw(f), kWidth / 2, kHeight / 2), expected, 2.5f);
    }
}

}  // namespace
}  // namespace hw
