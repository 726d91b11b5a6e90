/*
 * Tracks whether an XR loader is active and whether its subsystems run, and switches the
 * renderer's stereo view to match. InitializeLoader is a coroutine that has to finish before
 * StartSubsystems takes effect; DeinitializeLoader undoes both and outdates initialisations that
 * still wait.
 */
#include "platform/xr/XRManager.h"

#include "platform/core/SettingsBlock.h"
#include "platform/core/World.h"
#include "platform/render/RenderModule.h"

namespace hw {

namespace {
// Keeps the count of pending initialisations right even when the routine is stopped
// (its frame is destroyed) while it waits.
struct PendingInit {
    int& count;
    explicit PendingInit(int& c) : count(c) { ++count; }
    ~PendingInit() { --count; }
    PendingInit(const PendingInit&) = delete;
    PendingInit& operator=(const PendingInit&) = delete;
};
}  // namespace

XRManager::XRManager(World& world) : WorldModule(world) {
    SettingsBlock(world.project(), "xr").Read("failInit", settings_.failInit);
}

XRManager& XRManager::Current() {
    return World::Current()->Module<XRManager>();
}

Routine XRManager::InitializeLoader() {
    if (loaderActive_) co_return;
    // Taken before the wait: if it is 4 here and a deinitialisation makes it 5 meanwhile, the
    // routine gives up instead of activating the loader again.
    const std::uint64_t generation = generation_;
    {
        PendingInit pending(pendingInits_);
        co_await NextFrame();
    }
    if (generation != generation_) {
        Log::Diag("XR: loader initialisation cancelled by a deinitialisation");
        co_return;
    }
    if (settings_.failInit) {
        Log::Diag("XR: the loader failed to initialise (xr.failInit)");
        co_return;
    }
    // Two routines can wait at once; the second then finds the loader active and logs nothing.
    if (!loaderActive_) Log::Diag("XR: loader active");
    loaderActive_ = true;
}

void XRManager::StartSubsystems() {
    if (!loaderActive_) {
        Log::Diag("XR: no active loader; subsystems not started");
        return;
    }
    if (!running_) Log::Diag("XR: subsystems started; stereo view on");
    running_ = true;
    world().Module<RenderModule>().SetStereo(true);
}

void XRManager::StopSubsystems() {
    if (running_) Log::Diag("XR: subsystems stopped; stereo view off");
    running_ = false;
    // The lookup may give null, and then there is no stereo view to switch off.
    if (auto* render = world().FindModule<RenderModule>()) render->SetStereo(false);
}

void XRManager::DeinitializeLoader() {
    StopSubsystems();
    ++generation_;
    if (loaderActive_) Log::Diag("XR: loader deinitialised");
    loaderActive_ = false;
}

}  // namespace hw
