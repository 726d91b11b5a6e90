#pragma once

namespace hw {

class InputFeed;

// A source of device input. The input module polls it at the start of each frame, just
// before it takes the frame's snapshot; a back end that gets its events elsewhere (a
// window's event loop) may also write to the feed directly at any time.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll(InputFeed& feed) = 0;
};

}  // namespace hw
