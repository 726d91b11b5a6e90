/*
 * Runs a DesktopFrontEnd and a World together and checks what passes between them: window events,
 * key presses and clicks, screen size and frame time. The fixture opens the window first, then
 * builds the World and attaches it, and detaches in TearDown before either is destroyed. Frame()
 * is one turn of the loop: BeginFrame yields the time step, World::Step spends it and EndFrame
 * closes the frame. Tests queue input through SdlInput's static functions, so a queued event shows
 * its effect after the next Frame().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/DesktopFrontEnd.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

namespace hw {
namespace {

// The front end around a World, frame by frame, as the runner drives it.
class DesktopFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Open() returns an empty string on success and the reason otherwise. A skip here still
        // leads to TearDown, which is why attached_ is set only at the end.
        if (std::string err = frontEnd_.Open(); !err.empty())
            GTEST_SKIP() << "no window on this machine: " << err;
        WorldOptions o;
        o.seed = 1;
        o.headless = false;
        o.dataDir = testing::TempDir() + "hw-frontend-data";
        world_ = std::make_unique<World>(o);
        frontEnd_.Attach(*world_);
        attached_ = true;
    }
    void TearDown() override {
        // After a skipped SetUp world_ is still null, so it must not be dereferenced here.
        if (attached_) frontEnd_.Detach(*world_);
    }
    double Frame() {
        const double dt = frontEnd_.BeginFrame(*world_);
        world_->Step(dt);
        frontEnd_.EndFrame(*world_, false);
        return dt;
    }

    void PressEscape() {
        // Both edges are queued before the frame, so one frame sees the whole key press and Escape
        // is not left held for the next call.
        SdlInput::PushKey("Escape", true);
        SdlInput::PushKey("Escape", false);
        Frame();
    }

    // options_ is declared before frontEnd_ because the front end is constructed from it.
    CommandLine options_;
    DesktopFrontEnd frontEnd_{options_};
    std::unique_ptr<World> world_;
    bool attached_ = false;
};

TEST_F(DesktopFrontEndTest, TheCloseButtonQuitsThroughTheApplication) {
    Frame();
    EXPECT_FALSE(world_->quitRequested());
    SdlInput::PushWindowClose();
    Frame();
    EXPECT_TRUE(world_->quitRequested());
}

TEST_F(DesktopFrontEndTest, EscapeFreesACapturedPointerFirstThenQuits) {
    // Developer mode: the player's mouse look wants the pointer captured.
    GameObject& rig = world_->CreateGameObject("Player");
    TypeRegistry::Instance().Find("EditorMouseLook")->add(rig);
    Frame();
    // Where the pointer is not captured, this block is skipped and the single press below has to
    // quit by itself.
    if (frontEnd_.window().pointerCaptured()) {  // some virtual displays cannot capture
        PressEscape();
        EXPECT_FALSE(frontEnd_.window().pointerCaptured());
        EXPECT_FALSE(world_->quitRequested());
        Frame();
        EXPECT_FALSE(frontEnd_.window().pointerCaptured());  // stays free until a click
    }
    PressEscape();
    EXPECT_TRUE(world_->quitRequested());
}

TEST_F(DesktopFrontEndTest, EscapeIsTheSettingsObjectsOwnWhereThereIsOne) {
    world_->CreateGameObject("Settings").SetTag("Settings");
    Frame();
    // Two presses would be enough to quit even with a captured pointer, so this shows that neither
    // was taken as a quit.
    PressEscape();
    PressEscape();
    EXPECT_FALSE(world_->quitRequested());
}

TEST_F(DesktopFrontEndTest, AWindowWithoutACameraSaysSoOnce) {
    testing::internal::CaptureStderr();
    Frame();
    Frame();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = "has no main camera";
    // This has to be an assertion that stops the test: with the text absent, find and rfind would
    // both give npos and the comparison below would pass. Equal positions mean a single
    // occurrence.
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
}

TEST_F(DesktopFrontEndTest, FramesLastAsLongAsTheyTookButAtMostAThirdOfASecond) {
    Frame();
    // Half a second is longer than the cap, so the next frame must report exactly kMaxFrameTime
    // instead of the real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_DOUBLE_EQ(Frame(), DesktopFrontEnd::kMaxFrameTime);
    // The game's target frame rate holds a frame back until its time has come.
    world_->app().targetFrameRate = 10;
    // The first frame under the new target is not measured. At 10 frames a second the next one
    // must last about 0.1 s, and 0.099 leaves 1 ms of tolerance.
    Frame();
    EXPECT_GE(Frame(), 0.099);
}

TEST_F(DesktopFrontEndTest, TheWindowTakesTheSizeTheGameAsksFor) {
    Frame();
    world_->app().screen.width = 640;
    world_->app().screen.height = 360;
    Frame();
    Frame();
    EXPECT_EQ(world_->app().screen.width, 640);
    EXPECT_EQ(world_->app().screen.height, 360);
    int w = 0, h = 0;
    frontEnd_.window().DrawableSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
}

TEST_F(DesktopFrontEndTest, AClickClosesTheInterstitialWithoutReachingTheGame) {
    struct Consent final : ConsentStore {
        std::optional<bool> Load() override { return true; }
        bool Save(bool) override { return true; }
    };
    AdsSdk& ads = world_->Module<AdsSdk>();
    ads.SetConsentStore(std::make_unique<Consent>());
    ads.settings().fillDelay = 0;
    // The few frames of this test come nowhere near 100 s, so the ad cannot run out by itself and
    // the click must be what closes it.
    ads.settings().showSeconds = 100;
    ads.Initialize();
    Frame();
    std::string closedBy;
    ASSERT_TRUE(
        ads.ShowInterstitial([&](const std::string& advertiser) { closedBy = advertiser; }));
    Frame();
    SdlInput::PushMouseButton(0, true, 100, 100);
    Frame();
    EXPECT_FALSE(ads.interstitialShowing());
    EXPECT_FALSE(closedBy.empty());
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The next click is the game's again.
    SdlInput::PushMouseButton(0, false, 100, 100);
    // Release and press reach the game in the same frame; the release ends the first click so that
    // this press can count as a new one.
    SdlInput::PushMouseButton(0, true, 100, 100);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
}  // namespace hw
