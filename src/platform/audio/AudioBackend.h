#pragma once

namespace hw {

class AudioSystem;

// A sound device. Once a frame, after LateUpdate, it gets the audio module's state to
// play: the master volume, the listener, every source with its voices (AudioVoice ids
// tell new plays from running ones). The module's clocks decide when a voice ends; a back
// end follows them and never ends a voice on its own.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Render(const AudioSystem& audio) = 0;
};

}  // namespace hw
