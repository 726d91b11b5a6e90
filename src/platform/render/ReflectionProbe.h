#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace hw {

// Captures the room around it for shiny surfaces inside its box. A real-time probe is
// captured again on request (a lamp switched in the room); a baked one never changes.
class ReflectionProbe : public Behaviour {
public:
    bool realtime = false;
    Vector3 size{10, 10, 10};  // the box it serves, centred on its object
    float intensity = 1.0f;

    // Asks for a new capture; the back end serves it at its next frame.
    void RenderProbe() { ++renderRequests_; }
    // Captures asked for so far.
    int renderRequests() const { return renderRequests_; }

private:
    int renderRequests_ = 0;
};

}  // namespace hw
