#pragma once
#include <functional>
#include <vector>

namespace hw {

class Behaviour;
class World;

// Runs one World's frames in their fixed order and keeps the per-frame call lists, each
// in execution order (type order, then creation).
class FrameLoop {
public:
    explicit FrameLoop(World& world) : world_(world) {}

    void Step(double unscaledDelta);
    void AddFrameBeginHook(std::function<void()> hook);
    long frameCount() const { return frame_; }

    // A new behaviour joins the lists at the start of the next frame.
    void Enlist(Behaviour& behaviour);
    // Takes destroyed behaviours out of every list.
    void DropDead();

private:
    void MergePending();
    void RunStarts();
    void RunFixedSteps();
    template <class F>
    void CallEach(std::vector<Behaviour*>& list, F call);

    World& world_;
    long frame_ = 0;
    std::vector<Behaviour*> pending_;  // enlisted since the lists were last merged
    std::vector<Behaviour*> startQueue_;
    // The hierarchy as the start queue was last gone through: what waited then (disabled or
    // inactive) waits still until something is enabled, activated or added.
    uint64_t startsCheckedAt_ = 0;
    std::vector<Behaviour*> updateList_;
    std::vector<Behaviour*> fixedList_;
    std::vector<Behaviour*> lateList_;
    std::vector<std::function<void()>> frameBeginHooks_;
};

}  // namespace hw
