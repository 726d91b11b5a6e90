/*
 * Checks what the render module gathers from a world and passes on for drawing. Tests change
 * components, call Collect, and read the module's lists, or go on to build a frame and inspect its
 * quads. Where the world is stepped instead, a recording back end shows that the drawing happens
 * by itself. Further tests cover the lighting settings read from scene files, the overlays, the
 * clock of particle effects and the counters kept for lighting requests.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/GlobalIllumination.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace hw {
namespace {

// Turns a list of components into the names of their objects, in the same order, so that a failed
// comparison prints readable names.
template <class T>
std::vector<std::string> Names(const std::vector<T*>& list) {
    std::vector<std::string> out;
    for (T* t : list) out.push_back(t->gameObject().name());
    return out;
}
using Names_ = std::vector<std::string>;

TEST(RenderModule, ListsWhatIsSwitchedOnInDrawOrder) {
    World world(test::Options());
    auto camera = [&](const char* name, float depth) -> Camera& {
        Camera& c = world.CreateGameObject(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    };
    // Created out of depth order on purpose, so the sorted list can't come from creation order.
    // The camera switched off has depth -1 and would stand between Back and Main if it were
    // counted.
    camera("Overlay", 5);
    Camera& main = camera("Main", 0);
    main.gameObject().SetTag("MainCamera");
    camera("Off", -1).SetEnabled(false);
    camera("Back", -2);
    world.CreateGameObject("Sun").AddComponent<Light>().kind = LightKind::Directional;
    world.CreateGameObject("Dark").AddComponent<Light>().SetEnabled(false);
    GameObject& hidden = world.CreateGameObject("Hidden");
    hidden.AddComponent<Light>();
    hidden.AddComponent<MeshRenderer>();
    // Its components stay enabled; the inactive object alone must keep them out of the lists.
    hidden.SetActive(false);
    world.CreateGameObject("Floor").AddComponent<MeshRenderer>().mesh = MeshKind::Plane;
    // Made before Bottom but given a higher order, so it has to move behind it in the list.
    world.CreateGameObject("Top").AddComponent<SpriteRenderer>().sortingOrder = 2;
    world.CreateGameObject("Bottom").AddComponent<SpriteRenderer>();

    RenderModule& r = world.Module<RenderModule>();
    r.Collect();
    EXPECT_EQ(Names(r.cameras()), (Names_{"Back", "Main", "Overlay"}));
    EXPECT_EQ(Names(r.lights()), (Names_{"Sun"}));
    EXPECT_EQ(Names(r.meshRenderers()), (Names_{"Floor"}));
    EXPECT_EQ(Names(r.spriteRenderers()), (Names_{"Bottom", "Top"}));
    // Back comes first in the list, so the main camera isn't simply the first one drawn.
    EXPECT_EQ(r.mainCamera(), &main);

    // The post-processing drawn is the main camera's, while it is on.
    EXPECT_EQ(r.postProcessing(), nullptr);
    PostProcessing& post = main.gameObject().AddComponent<PostProcessing>();
    // The module is collected again after each change, before its answer is read.
    r.Collect();
    EXPECT_EQ(r.postProcessing(), &post);
    post.SetEnabled(false);
    r.Collect();
    EXPECT_EQ(r.postProcessing(), nullptr);
}

// Sees each frame the module hands over.
class RecordingBackend : public RenderBackend {
public:
    // Pointers to the test's own variables: the module takes ownership of the back end, so results
    // are left where the test can still read them.
    int* frames;
    std::vector<std::string>* labels;
    RecordingBackend(int* f, std::vector<std::string>* l) : frames(f), labels(l) {}
    void Draw(RenderModule& frame) override {
        ++*frames;
        // Elements without a label carry a null pointer and are passed over.
        for (const CanvasDraw& c : frame.canvases())
            for (const UIElement& e : c.elements)
                if (e.label) labels->push_back(e.label->text);
    }
};

TEST(RenderModule, HandsEachFrameToTheBackEndAfterTheFramesWork) {
    World world(test::Options());
    int frames = 0;
    std::vector<std::string> labels;
    world.Module<RenderModule>().SetBackend(std::make_unique<RecordingBackend>(&frames, &labels));
    GameObject& hud = world.CreateGameObject("HUD");
    hud.AddComponent<Canvas>();
    // Made a child of the canvas object, which is how the label comes to be among that canvas's
    // elements.
    GameObject& text = world.CreateGameObject("Text", &hud.transform());
    text.AddComponent<TextLabel>().text = "8/16";
    world.Steps(2);
    EXPECT_EQ(frames, 2);
    // One label in each of two frames. The test never calls Collect itself; stepping the world
    // does that work.
    EXPECT_EQ(labels, (std::vector<std::string>{"8/16", "8/16"}));
}

TEST(RenderModule, ReadsTheScenesLightingSettings) {
    World world(test::Options());
    test::TempFolder folder;
    ASSERT_EQ(test::LoadSceneText(world, folder, R"({ "scene": "Dim",
        "settings": { "ambient": [0.1, 0.2, 0.3], "fog": { "color": [0.5, 0.5, 0.5], "density": 0.08 } },
        "objects": [] })"),
              "");
    RenderSettings s = world.Module<RenderModule>().settings();
    // The file gives three channels, and the alpha is filled in as 1.
    EXPECT_EQ(s.ambient, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(s.fogColor, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(s.fogDensity, 0.08f);
}

TEST(RenderModule, AHemisphereAmbientLightsFromTheSkyAboveAndTheGroundBelow) {
    World world(test::Options());
    test::TempFolder folder;
    // Puts the given JSON value in as the ambient setting and loads it into the same world. The
    // result is empty on success and the error text otherwise.
    auto load = [&](const std::string& ambient) {
        return test::LoadSceneText(
            world, folder,
            R"({ "scene": "Dim", "settings": { "ambient": )" + ambient + R"( }, "objects": [] })");
    };
    ASSERT_EQ(load(R"({ "sky": [0.1, 0.2, 0.3], "ground": [0.05, 0.04, 0.03] })"), "");
    RenderSettings s = world.Module<RenderModule>().settings();
    EXPECT_EQ(s.ambient, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(s.ambientGround, Color(0.05f, 0.04f, 0.03f, 1));
    ASSERT_EQ(load("[0.1, 0.1, 0.1]"), "");
    // Read again because s is a copy from before the second load. The single colour must also
    // replace the ground colour that the first load left behind.
    s = world.Module<RenderModule>().settings();
    EXPECT_EQ(s.ambientGround, s.ambient) << "one colour lights from everywhere";

    for (auto [ambient, expected] :
         {std::pair{R"({ "sky": [0, 0, 0], "up": [1, 1, 1] })", "settings.ambient.up: unknown key"},
          std::pair{R"({ "ground": "mud" })", "settings.ambient.ground: expected"}}) {
        const std::string error = load(ambient);
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

// The colour of each full-screen panel in the frame's screen quads, in draw order.
std::vector<Color> Panels(const RenderFrame& frame) {
    // One colour for each batch that has vertices, taken from its first vertex. Panels merged into
    // one batch would therefore count once.
    std::vector<Color> out;
    for (const QuadBatch& b : frame.screenQuads)
        if (!b.vertices.empty()) out.push_back(b.vertices.front().color);
    return out;
}

TEST(RenderModule, DrawsOverlaysOverTheCanvasesInTheirOrderAndReplacesThemByName) {
    World world(test::Options());
    world.app().screen = {200, 100, 60};
    RenderModule& r = world.Module<RenderModule>();
    // The colour and the pointer are captured by value because the painter function runs later,
    // during Build, when this call has long returned.
    auto panel = [](Color c, float* size = nullptr) {
        return [c, size](OverlayPainter& p) {
            if (size) *size = p.width();
            p.Panel(c);
        };
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    // Set first but with the higher number, so green before red below shows that the number
    // decides the order.
    r.SetOverlay("top", 10, panel(red));
    r.SetOverlay("under", 0, panel(blue));
    r.SetOverlay("under", 0, panel(green));  // the same name again: replaced, not added
    FontAtlas font;
    FrameBuilder builder(font);
    RenderFrame frame;
    r.Collect();
    builder.Build(r, frame);
    EXPECT_EQ(Panels(frame), (std::vector<Color>{green, red}));
    ASSERT_EQ(frame.screenQuads.front().vertices.size(), 4u);
    // The panel is one quad, and its third corner is the one opposite the origin, at the full 200
    // x 100 of the screen.
    EXPECT_EQ(frame.screenQuads.front().vertices[2].position, (Vector3{200, 100, 0}));
    EXPECT_FALSE(frame.stereo);

    // In stereo an overlay paints one eye's view.
    float width = 0;
    r.SetOverlay("top", 10, panel(red, &width));
    r.SetStereo(true);
    // Built again without a new Collect: the replaced overlay and the stereo switch take effect at
    // Build. Half of the 200 wide screen gives 100.
    builder.Build(r, frame);
    EXPECT_TRUE(frame.stereo);
    EXPECT_EQ(width, 100);
}

TEST(ParticleEffect, RunsForItsDurationUnlessItLoops) {
    World world(test::Options());
    GameObject& gun = world.CreateGameObject("Gun");
    auto& flash = gun.AddComponent<ParticleEffect>();
    // Steps last 1/60 s, so this is six of them. After five the time is 0.083 and the effect still
    // runs; reaching the duration on the sixth ends it.
    flash.duration = 0.1f;
    EXPECT_FALSE(flash.isPlaying());
    flash.Play();
    world.Steps(5);  // 0.083 s
    EXPECT_TRUE(flash.isPlaying());
    EXPECT_NEAR(flash.time(), 5 / 60.0, 1e-5);
    world.Step();  // 0.1 s: over
    EXPECT_FALSE(flash.isPlaying());

    flash.loop = true;
    flash.Play();
    // Half a second, or five times the duration. The time has to wrap round and stay below 0.1.
    world.Steps(30);
    EXPECT_TRUE(flash.isPlaying());
    EXPECT_LT(flash.time(), flash.duration);
    flash.Stop();
    EXPECT_FALSE(flash.isPlaying());

    // Playing again starts over; switching the object off stops it.
    flash.loop = false;
    flash.Play();
    // Moves the time off 0, or the check after the second Play would prove nothing.
    world.Step();
    flash.Play();
    EXPECT_EQ(flash.time(), 0.0f);
    gun.SetActive(false);
    EXPECT_FALSE(flash.isPlaying());
}

TEST(ParticleEffect, PlayOnAwakeStartsItWheneverItsObjectComesOn) {
    World world(test::Options());
    GameObject& go = world.CreateGameObject("Sparks");
    go.SetActive(false);
    auto& sparks = go.AddComponent<ParticleEffect>();
    sparks.playOnAwake = true;
    // Neither adding the component nor setting the flag starts it while the object is off.
    EXPECT_FALSE(sparks.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(sparks.isPlaying());
}

TEST(GlobalIllumination, RequestsAreKeptForTheBackEnd) {
    World world(test::Options());
    GameObject& lamp = world.CreateGameObject("Lamp");
    auto& glow = lamp.AddComponent<MeshRenderer>();
    auto& other = world.CreateGameObject("Other").AddComponent<MeshRenderer>();
    auto& probe = world.CreateGameObject("Probe").AddComponent<ReflectionProbe>();
    RenderModule& r = world.Module<RenderModule>();

    GlobalIllumination::SetEmissive(glow, Color(3, 3, 3, 1));
    GlobalIllumination::UpdateEnvironment();
    // Asked for twice, and both requests must be counted rather than merged into one.
    probe.RenderProbe();
    probe.RenderProbe();
    EXPECT_EQ(glow.giEmissive(), Color(3, 3, 3, 1));
    // The renderer that was not touched still reads black, so the emissive value belongs to one
    // renderer.
    EXPECT_EQ(other.giEmissive(), Color::black());
    EXPECT_EQ(r.emissiveChanges(), 1);
    EXPECT_EQ(r.environmentUpdates(), 1);
    EXPECT_EQ(probe.renderRequests(), 2);
}

}  // namespace
}  // namespace hw
