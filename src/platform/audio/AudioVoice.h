#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace hw {

// One clip playing on an audio source: the main clip or a one-shot. Every play makes a
// voice with a new id, so a back end can tell a restarted clip from one that goes on.
struct AudioVoice {
    uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    double time = 0;  // seconds into the clip
    float volumeScale = 1;
    bool oneShot = false;
    long startFrame = 0;  // the frame it was started in; its clock runs from the next
};

}  // namespace hw
