/*
 * Runs the game in a desktop window by giving the Runner something to attach to the World and call
 * around each step. Open must succeed before anything else, since it creates the input reader that
 * BeginFrame uses. BeginFrame first applies what the game asked of the window, then takes in
 * window events, settles who holds the pointer and returns the frame's length; EndFrame writes
 * pictures and presents. The applied fields record what the window was last set to, so the game's
 * wishes and the user's actions are not confused. The back ends belong to the World, and render_
 * and audio_ only borrow them until Detach.
 */
#include "app/DesktopFrontEnd.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "app/HeadlessRunner.h"
#include "app/Runner.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/headset/DesktopHeadsetMapping.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderModule.h"
#include "platform/render/ScreenCapture.h"
#include "platform/xr/XRManager.h"

namespace hw {

namespace {
// The game's settings object handles Escape itself.
constexpr const char* kSettingsTag = "Settings";
}  // namespace

DesktopFrontEnd::DesktopFrontEnd(const CommandLine& options) : options_(options) {}
DesktopFrontEnd::~DesktopFrontEnd() = default;

std::string DesktopFrontEnd::Open() {
    DesktopWindow::Options o;
    o.width = options_.width;
    o.height = options_.height;
    if (std::string err = window_.Open(o); !err.empty()) return err;
    input_ = std::make_unique<SdlInput>();
    return {};
}

int DesktopFrontEnd::Run(const CommandLine& options) {
    DesktopFrontEnd frontEnd(options);
    if (std::string err = frontEnd.Open(); !err.empty()) {
        std::fprintf(stderr, "hollow-ward: no window could be opened (%s); running headless\n",
                     err.c_str());
        return HeadlessRunner::Run(options);
    }
    // An offscreen window still counts as open, so the run goes on with the renderer and can write
    // screenshots.
    if (frontEnd.window().driver() == "offscreen")
        std::fprintf(stderr, "hollow-ward: no display; drawing offscreen\n");
    return Runner::Run(options, frontEnd);
}

void DesktopFrontEnd::Attach(World& world) {
    World::Scope scope(world);
    Log::Diag("window: " + window_.description());
    std::string error;
    auto backend = GlRenderBackend::Create(error);
    // Without a renderer the run cannot go on, but Attach has no return value: failure_ carries
    // the reason to the exit status, and Quit ends the frame loop.
    if (!backend) {
        failure_ = "the renderer could not start: " + error;
        world.Quit();
        return;
    }
    // Kept before the move below empties backend. The object itself stays where it is, so the
    // pointer holds until the module lets go of it in Detach.
    render_ = backend.get();
    render_->SetFrameRateShown(options_.verbose);
    world.Module<RenderModule>().SetBackend(std::move(backend));

    world.Module<DesktopHeadsetMapping>();

    std::string audioError;
    // Unlike a missing renderer, missing sound is no failure of the run: failure_ stays empty and
    // audio_ stays null, which later uses check for.
    if (auto out = OpenAlOutput::Open(audioError)) {
        audio_ = out.get();
        Log::Diag("audio: playing on " + audio_->deviceName());
        world.Module<AudioSystem>().SetBackend(std::move(out));
    } else {
        Log::Diag("audio: " + audioError + "; the game plays silently on its own clocks");
    }

    ApplicationState& app = world.app();
    window_.DisplayMode(app.currentResolution.width, app.currentResolution.height,
                        app.currentResolution.refreshRate);
    TakeWindowSize(world);
    app.screen.refreshRate = app.currentResolution.refreshRate;
    appliedNeverSleep_ = app.neverSleep;
    window_.SetNeverSleep(app.neverSleep);
}

// Makes the window's real state the truth. The same values go into app and into the applied
// fields, so the next ApplyScreenRequests sees no difference and does not mistake a resize by the
// user for a request of the game. A size of 0 becomes 1.
void DesktopFrontEnd::TakeWindowSize(World& world) {
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    ApplicationState& app = world.app();
    app.screen.width = std::max(1, w);
    app.screen.height = std::max(1, h);
    app.fullScreen = window_.fullScreen();
    appliedWidth_ = app.screen.width;
    appliedHeight_ = app.screen.height;
    appliedFullScreen_ = app.fullScreen;
    if (render_) render_->SetTargetSize(app.screen.width, app.screen.height);
}

// The game asked for another size or full screen (Screen::SetResolution).
void DesktopFrontEnd::ApplyScreenRequests(World& world) {
    ApplicationState& app = world.app();
    if (app.fullScreen != appliedFullScreen_) window_.SetFullScreen(app.fullScreen);
    if (!app.fullScreen &&
        (app.screen.width != appliedWidth_ || app.screen.height != appliedHeight_)) {
        // Sizes are in pixels; the window is sized in screen units.
        int ww = 1, wh = 1, pw = 1, ph = 1;
        window_.Size(ww, wh);
        window_.DrawableSize(pw, ph);
        // Where 1280 window units cover 2560 pixels, a request for 1920 pixels gives 1920 * 1280 /
        // 2560 = 960 units. Multiplying first keeps the integer division from dropping the ratio.
        window_.SetSize(app.screen.width * ww / std::max(1, pw),
                        app.screen.height * wh / std::max(1, ph));
    }
    // The window may end up with another size than asked for. Reading it back replaces the request
    // with the result, so an unmet request is not repeated each frame.
    if (app.fullScreen != appliedFullScreen_ || app.screen.width != appliedWidth_ ||
        app.screen.height != appliedHeight_)
        TakeWindowSize(world);
    if (app.neverSleep != appliedNeverSleep_) {
        appliedNeverSleep_ = app.neverSleep;
        window_.SetNeverSleep(app.neverSleep);
    }
}

// Mouse look in the developer mode and as the head of the VR modes; the pointer is free
// while the window is in the background, after F1, and under a full-screen panel.
void DesktopFrontEnd::UpdateCapture(World& world, bool adShowing) {
    const bool asked = world.Module<InputSystem>().pointerCaptureRequested();
    const XRManager* xr = world.FindModule<XRManager>();
    const bool want =
        (asked || (xr && xr->stereoActive())) && focused_ && !userReleasedPointer_ && !adShowing;
    // The rest runs only on a change, so the camera's angles are handed over at the moment of
    // capture and do not override the mouse look afterwards.
    if (want == window_.pointerCaptured()) return;
    window_.SetPointerCaptured(want);
    float pitch = 0, heading = 0;
    if (const Camera* cam = Camera::main()) {
        const Vector3 e = cam->transform().localEulerAngles();
        // Turns an angle of 0 to 360 into one around zero: 350 becomes -10, a slight tilt rather
        // than almost a full turn.
        pitch = e.x > 180 ? e.x - 360 : e.x;
        heading = e.y;
    }
    // The window is asked again instead of passing `want`, so the input follows what really
    // happened if the capture did not take effect.
    input_->SetCaptured(window_.pointerCaptured(), pitch, heading);
}

double DesktopFrontEnd::BeginFrame(World& world) {
    World::Scope scope(world);
    ApplicationState& app = world.app();
    // With a target of 30 the next frame starts no sooner than 33.3 ms after the last one; if that
    // moment has passed, the wait returns at once. A first frame has no earlier one to count from.
    if (app.targetFrameRate > 0 && !firstFrame_) {
        const auto next =
            lastFrame_ + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(1.0 / app.targetFrameRate));
        std::this_thread::sleep_until(next);
    }
    // Must come before the events: a resize further down overwrites app.screen with the window's
    // size, and a request the game made in its last step would be lost.
    ApplyScreenRequests(world);

    AdsSdk* ads = world.FindModule<AdsSdk>();
    const bool adShowing = ads && ads->interstitialShowing();
    // Set before Pump, which takes in this frame's clicks. A click still arrives as ev.clicked,
    // and that closes the ad below.
    input_->SetSwallowClicks(adShowing);
    InputFeed& feed = world.Module<InputSystem>().feed();
    SdlInput::Screen screen;
    window_.Size(screen.windowWidth, screen.windowHeight);
    window_.DrawableSize(screen.pixelWidth, screen.pixelHeight);
    SdlInput::WindowEvents ev = input_->Pump(feed, screen);

    if (ev.minimized) {
        // Like a phone app in the background: paused until it is shown again.
        world.SendApplicationPause(true);
        if (audio_) audio_->SetDevicePaused(true);
        // The whole run stands still here. Quit also ends the wait, so the game can be closed
        // while it is minimized.
        while (!ev.restored && !ev.quit) {
            SdlInput::WaitForEvents(100);
            ev = input_->Pump(feed, screen);
        }
        if (audio_) audio_->SetDevicePaused(false);
        world.SendApplicationPause(false);
        // The time spent minimized must not count as one long frame, so the next length is
        // measured as if the run had just begun.
        firstFrame_ = true;
    }
    if (ev.quit) world.Quit();
    if (ev.focusLost) focused_ = false;
    if (ev.focusGained) focused_ = true;
    if (ev.toggleCapture) userReleasedPointer_ = !userReleasedPointer_;
    if (ev.escape) Escape(world);
    // A click takes the pointer back after F1 or Escape freed it. UpdateCapture, later in this
    // same call, does the actual capture.
    if (ev.clicked && !window_.pointerCaptured()) userReleasedPointer_ = false;
    if (ev.clicked && adShowing) ads->Close();
    if (ev.toggleFullScreen) {
        window_.SetFullScreen(!window_.fullScreen());
        TakeWindowSize(world);
    }
    if (ev.resized) TakeWindowSize(world);
    UpdateCapture(world, adShowing);

    const Clock::time_point now = Clock::now();
    if (options_.fpsGiven) {
        // A fixed frame time makes a windowed run repeat exactly (screenshots, tests).
        firstFrame_ = false;
        lastFrame_ = now;
        return 1.0 / options_.fps;
    }
    // A first frame is taken to last one refresh of the display, 1/60 s at 60 Hz. Later ones last
    // from the previous reading of the clock to this one, the wait for the target rate included.
    double dt = firstFrame_ ? 1.0 / std::max(1, app.currentResolution.refreshRate)
                            : std::chrono::duration<double>(now - lastFrame_).count();
    firstFrame_ = false;
    lastFrame_ = now;
    // A stall of 2 s counts as 1/3 s, so the game does not leap ahead, and the lower bound keeps
    // time moving forward on every frame.
    return std::clamp(dt, 1e-4, kMaxFrameTime);
}

// Where the game has no Escape of its own (developer mode, scenes without the settings
// object), Escape frees a captured pointer and, once free, quits through the game.
void DesktopFrontEnd::Escape(World& world) {
    if (world.FindWithTag(kSettingsTag)) return;
    // The first press only marks the pointer as released, and UpdateCapture frees it in the same
    // frame; a second press then finds it free and quits.
    if (window_.pointerCaptured())
        userReleasedPointer_ = true;
    else
        world.Quit();
}

void DesktopFrontEnd::WriteScreenshot(const std::string& path) {
    // A picture that fails does not stop the run. It sets failure_, which the Runner turns into
    // status 1 at the end, and a later failure replaces an earlier text.
    if (!render_ || render_->framesDrawn() == 0) {
        failure_ = "screenshot " + path + ": nothing was drawn";
        return;
    }
    if (std::string err =
            PngFile::Write(path, render_->width(), render_->height(), render_->ReadPixels());
        !err.empty())
        failure_ = "screenshot " + err;
    else
        Log::Diag("screenshot written: " + path);
}

void DesktopFrontEnd::EndFrame(World& world, bool last) {
    World::Scope scope(world);
    if (auto* capture = world.FindModule<ScreenCapture>())
        for (const std::string& path : capture->TakeRequests()) WriteScreenshot(path);
    if (last && !options_.screenshot.empty()) WriteScreenshot(options_.screenshot);
    // Said once per run, not once per scene, so a scene without a camera does not repeat the line
    // every frame.
    if (!Camera::main() && !saidNoCamera_) {
        saidNoCamera_ = true;
        std::fprintf(stderr,
                     "hollow-ward: the scene \"%s\" has no main camera; the window shows "
                     "no view of it\n",
                     world.activeScene().name().c_str());
    }
    window_.Present();
}

void DesktopFrontEnd::Detach(World& world) {
    // The render back end is let go while window_ is still open, because GL objects need the
    // window's context to be released. The borrowed pointers are cleared with it, as they would
    // dangle.
    if (auto* rm = world.FindModule<RenderModule>()) rm->SetBackend(nullptr);
    render_ = nullptr;
    if (audio_) world.Module<AudioSystem>().SetBackend(nullptr);
    audio_ = nullptr;
    window_.SetPointerCaptured(false);
}

}  // namespace hw
