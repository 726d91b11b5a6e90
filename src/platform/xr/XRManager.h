#pragma once
#include <cstdint>

#include "platform/core/Routine.h"
#include "platform/core/WorldModule.h"

namespace hw {

// The XR loader and its subsystems. On the desktop the "device" is the window: started
// subsystems switch the renderer's view to a side-by-side stereo split.
class XRManager : public WorldModule {
public:
    struct Settings {
        bool failInit = false;  // the loader never comes up (for the error path)
    };

    explicit XRManager(World& world);
    // The current World's XR manager.
    static XRManager& Current();

    Settings& settings() { return settings_; }

    // Brings the loader up; co_await it from a routine. It takes one frame, like a device
    // coming up; afterwards `activeLoader()` says whether it worked. A deinitialisation
    // while it waits cancels it.
    Routine InitializeLoader();
    bool activeLoader() const { return loaderActive_; }
    bool initializing() const { return pendingInits_ > 0; }

    // Starting needs an active loader; without one nothing starts (a diagnostic says so).
    void StartSubsystems();
    void StopSubsystems();
    // Stops the subsystems too.
    void DeinitializeLoader();

    bool subsystemsRunning() const { return running_; }
    bool isDeviceActive() const { return running_; }
    bool stereoActive() const { return running_; }

private:
    Settings settings_;
    bool loaderActive_ = false;
    bool running_ = false;
    int pendingInits_ = 0;
    std::uint64_t generation_ = 0;  // bumped by DeinitializeLoader
};

}  // namespace hw
