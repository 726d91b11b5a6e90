#pragma once

namespace hw {

// The master volume of the current World (0..1); it scales every source and is
// independent of each source's own volume.
struct AudioListener {
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace hw
