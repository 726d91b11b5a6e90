#include <gtest/gtest.h>

#include "platform/ads/AdsSdk.h"
#include "platform/core/World.h"
#include "platform/headset/ScreenFader.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/xr/XRManager.h"
#include "render/PictureTestSupport.h"
#include "render/RenderTestSupport.h"

namespace hw {
namespace {

class MemoryConsent final : public ConsentStore {
public:
    std::optional<bool> Load() override { return consent; }
    bool Save(bool c) override {
        consent = c;
        return true;
    }
    std::optional<bool> consent = true;
};

// Runs routines the test hands it.
class Runner final : public Behaviour {};

// The Sandbox scene drawn by the GL back end into a small window.
class GlBackEnd : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 180;

    void SetUp() override {
        if (std::string err = window_.Open({"test", kWidth, kHeight, false, false}); !err.empty())
            GTEST_SKIP() << "no GL window on this machine: " << err;
        WorldOptions o = test::Options();
        o.headless = false;
        world_ = std::make_unique<World>(o);
        std::string error;
        auto backend = GlRenderBackend::Create(error);
        ASSERT_TRUE(backend) << error;
        backend_ = backend.get();
        backend_->SetTargetSize(kWidth, kHeight);
        world_->app().screen = {kWidth, kHeight, 60};
        world_->Module<RenderModule>().SetBackend(std::move(backend));
        ASSERT_EQ(world_->LoadSceneNow("Sandbox"), "");
    }
    void TearDown() override { world_.reset(); }

    // Pixels of the last frame, top row first.
    std::vector<uint8_t> Frame(int frames = 1) {
        world_->Steps(frames);
        return backend_->ReadPixels();
    }

    static float Brightness(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
        return test::Brightness(px, kWidth, x0, y0, x1, y1);
    }

    DesktopWindow window_;
    std::unique_ptr<World> world_;
    GlRenderBackend* backend_ = nullptr;
};

TEST_F(GlBackEnd, XrSubsystemsSplitTheViewIntoTwoEyesWithTheirOwnCanvas) {
    // The title label "Sandbox" sits at the top left of the screen canvas (scaled to the
    // 180-pixel-high window: 4 to 35 across, 4 to 12 down).
    auto mono = Frame(3);
    const float dark = Brightness(mono, 200, 20, 300, 40);
    EXPECT_GT(Brightness(mono, 4, 4, 35, 12), dark + 20);
    EXPECT_LT(Brightness(mono, kWidth / 2 + 4, 4, kWidth / 2 + 35, 12), dark + 10);

    XRManager& xr = world_->Module<XRManager>();
    Runner& runner = world_->CreateGameObject("XR").AddComponent<Runner>();
    runner.StartRoutine(xr.InitializeLoader());
    world_->Steps(2);
    ASSERT_TRUE(xr.activeLoader());
    xr.StartSubsystems();
    auto stereo = Frame();
    EXPECT_GT(Brightness(stereo, 4, 4, 35, 12), dark + 20);
    EXPECT_GT(Brightness(stereo, kWidth / 2 + 4, 4, kWidth / 2 + 35, 12), dark + 20);
    // Each eye shows the whole floor: the moonlit lower part is in both halves.
    EXPECT_GT(Brightness(stereo, 20, 150, 60, 170), dark + 3);
    EXPECT_GT(Brightness(stereo, kWidth / 2 + 20, 150, kWidth / 2 + 60, 170), dark + 3);

    xr.StopSubsystems();
    auto back = Frame();
    EXPECT_LT(Brightness(back, kWidth / 2 + 4, 4, kWidth / 2 + 35, 12), dark + 10);
}

TEST_F(GlBackEnd, ScreenFaderDarkensEverythingToNearBlack) {
    ScreenFader& fader = world_->CreateGameObject("Eyes").AddComponent<ScreenFader>();
    fader.SetCurrentAlpha(1);
    auto closed = Frame(2);
    float brightest = 0;
    for (int y = 0; y < kHeight; y += 20)
        for (int x = 0; x < kWidth; x += 20)
            brightest = std::max(brightest, Brightness(closed, x, y, x + 20, y + 20));
    EXPECT_LT(brightest, 6);  // the fade colour is 1 % grey, the title label hidden too
    // Two faders (one an eye) at half darken the view by half, not by three quarters.
    ScreenFader& other = world_->CreateGameObject("Eyes2").AddComponent<ScreenFader>();
    fader.SetCurrentAlpha(0);
    auto open = Frame();
    fader.SetCurrentAlpha(0.5f);
    other.SetCurrentAlpha(0.5f);
    auto half = Frame();
    const float title = Brightness(open, 4, 4, 35, 12), halfTitle = Brightness(half, 4, 4, 35, 12);
    EXPECT_NEAR(halfTitle, title * 0.5f + 1, title * 0.08f);
}

TEST_F(GlBackEnd, InterstitialCoversTheGameUntilItCloses) {
    AdsSdk& ads = world_->Module<AdsSdk>();
    ads.SetConsentStore(std::make_unique<MemoryConsent>());
    ads.settings().fillDelay = 0;
    ads.Initialize();
    world_->Step();
    ASSERT_TRUE(ads.ShowInterstitial([](const std::string&) {}));
    auto shown = Frame();
    // The panel is an even dark grey where the game's title label was.
    EXPECT_LT(Brightness(shown, 4, 4, 35, 12), 25);
    ads.Close();
    auto closed = Frame();
    EXPECT_GT(Brightness(closed, 4, 4, 35, 12), 40);
}

TEST_F(GlBackEnd, QualityLevelsChangeTheRenderersSettings) {
    const int levels[] = {0, 1, 2};
    float scales[3], lights[3], samples[3];
    for (int level : levels) {
        world_->app().qualityLevel = level;
        Frame();
        const GlRenderer::Quality& q = backend_->renderer().quality();
        EXPECT_FLOAT_EQ(q.resolutionScale, GlRenderer::QualityFor(level).resolutionScale);
        EXPECT_EQ(q.msaa, GlRenderer::QualityFor(level).msaa);
        EXPECT_EQ(q.maxLights, GlRenderer::QualityFor(level).maxLights);
        scales[level] = q.resolutionScale;
        lights[level] = static_cast<float>(q.maxLights);
        samples[level] = static_cast<float>(q.msaa);
    }
    EXPECT_LT(scales[0], scales[2]);
    EXPECT_LT(samples[0], samples[1]);
    EXPECT_LT(samples[1], samples[2]);
    EXPECT_GE(lights[0], 8);
    EXPECT_LT(lights[1], lights[2]);
}

// The values the README states for the graphics levels.
TEST(GlRendererQuality, EachLevelHasTheSettingsTheReadmeStates) {
    struct Case {
        int level;
        float resolutionScale;
        int msaa;
        int maxLights;
    };
    for (Case c : {Case{0, 0.75f, 0, 8}, Case{1, 1.0f, 2, 8}, Case{2, 1.0f, 4, 16}}) {
        const GlRenderer::Quality q = GlRenderer::QualityFor(c.level);
        EXPECT_FLOAT_EQ(q.resolutionScale, c.resolutionScale) << c.level;
        EXPECT_EQ(q.msaa, c.msaa) << c.level;
        EXPECT_EQ(q.maxLights, c.maxLights) << c.level;
    }
    EXPECT_EQ(GlRenderer::kMaxLights, 16);
}

}  // namespace
}  // namespace hw
