#pragma once
#include <string>

namespace hw {

class World;

// What surrounds the frame loop of one run: the length of each frame and whatever happens
// between frames (events, presenting a picture). The runner owns the loop itself, so the
// headless and the windowed game end, script and report in exactly the same way.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual bool headless() const = 0;
    // The World exists, its first scene is not loaded yet.
    virtual void Attach(World& world) = 0;
    // Before each frame: takes in what happened since the last one and returns the
    // frame's unscaled length in seconds.
    virtual double BeginFrame(World& world) = 0;
    // After each frame: shows it (and writes any picture asked for); `last` is set for
    // the run's final frame.
    virtual void EndFrame(World& world, bool last) = 0;
    // Called once the loop is over, before the World goes away.
    virtual void Detach(World& world) = 0;
    // What went wrong around the frames (a picture that could not be written), empty if
    // nothing; the run then ends with status 1.
    virtual std::string failure() const { return {}; }
};

}  // namespace hw
