#pragma once
#include "platform/core/Routine.h"

namespace hw {

// The master volume of the current World (0..1); it scales every source and is
// independent of each source's own volume.
struct AudioListener {
    static float volume();
    static void SetVolume(float volume);
    // The master volume from where it is now towards `target` over `duration` seconds of
    // game time, by the shared fade loop (so `target` itself is never written).
    static Routine Fade(float target, float duration);
};

}  // namespace hw
