/*
 * Drives a frame from advancing time to closing the World's frame. New behaviours wait in a
 * pending list; Step merges them into the sorted call lists, runs the Start calls that are due,
 * then the fixed steps, Update and LateUpdate. Merging has to come before starting, and starting
 * before the calls, because CallEach passes over whatever has not started. The lists hold plain
 * pointers, so DropDead must take destroyed behaviours out.
 */
#include "platform/core/FrameLoop.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace hw {

namespace {
int OrderOf(const Behaviour* b) {
    return b->typeInfo() ? b->typeInfo()->executionOrder : 0;
}

// Equal orders fall back to the creation serial: with order 0 for both, serial 7 runs before
// serial 9.
bool RunsBefore(const Behaviour* a, const Behaviour* b) {
    int oa = OrderOf(a), ob = OrderOf(b);
    return oa != ob ? oa < ob : a->creationSerial() < b->creationSerial();
}
}  // namespace

void FrameLoop::AddFrameBeginHook(std::function<void()> hook) {
    frameBeginHooks_.push_back(std::move(hook));
}

void FrameLoop::Step(double unscaledDelta) {
    World::Scope scope(world_);
    ++frame_;
    world_.time().Advance(unscaledDelta);
    for (auto& hook : frameBeginHooks_) hook();
    world_.ForEachModule([](WorldModule& m) { m.BeginFrame(); });
    MergePending();
    RunStarts();
    RunFixedSteps();
    CallEach(updateList_, [](Behaviour& b) { b.Update(); });
    world_.routines().RunPhase(RoutineScheduler::Phase::Frame);
    world_.ForEachModule([](WorldModule& m) { m.AnimationStep(); });
    CallEach(lateList_, [](Behaviour& b) { b.LateUpdate(); });
    world_.ForEachModule([](WorldModule& m) { m.RenderStep(); });
    world_.routines().RunPhase(RoutineScheduler::Phase::EndOfFrame);
    world_.EndFrame();
}

// Touches only the pending list, so a pass under way keeps its list unchanged. Enlisting from a
// frame-begin hook still makes this frame's merge; from Start or later it waits for the next Step.
void FrameLoop::Enlist(Behaviour& behaviour) {
    pending_.push_back(&behaviour);
}

// Asks each pointer whether it is alive, so it must run before the memory of destroyed behaviours
// is released.
void FrameLoop::DropDead() {
    for (auto* list : {&pending_, &startQueue_, &updateList_, &fixedList_, &lateList_})
        std::erase_if(*list, [](Behaviour* b) { return !b->alive(); });
}

template <class F>
void FrameLoop::CallEach(std::vector<Behaviour*>& list, F call) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Tested right before each call, so a behaviour that an earlier one in the same pass
        // disabled is skipped.
        if (b->started_ && b->enabled_ && b->alive() && b->gameObject().activeInHierarchy())
            call(*b);
    }
}

void FrameLoop::MergePending() {
    if (pending_.empty()) return;
    startsCheckedAt_ = 0;
    std::vector<Behaviour*> added;
    added.swap(pending_);
    std::erase_if(added, [](Behaviour* b) { return !b->alive(); });
    auto merge = [&](std::vector<Behaviour*>& list, uint32_t bit) {
        size_t before = list.size();
        // Bit 0 takes every added behaviour, as the start queue needs.
        for (Behaviour* b : added)
            if (bit == 0 || (b->callbacks_ & bit)) list.push_back(b);
        if (list.size() == before) return;
        // Only the new tail is sorted, then merged with the part already in order: orders 0, 10
        // joined by 5, -1 become 0, 10, -1, 5 after sorting the tail and -1, 0, 5, 10 after the
        // merge.
        std::sort(list.begin() + static_cast<long>(before), list.end(), RunsBefore);
        std::inplace_merge(list.begin(), list.begin() + static_cast<long>(before), list.end(),
                           RunsBefore);
    };
    merge(startQueue_, 0);
    merge(updateList_, kCallsUpdate);
    merge(fixedList_, kCallsFixedUpdate);
    merge(lateList_, kCallsLateUpdate);
}

void FrameLoop::RunStarts() {
    if (startQueue_.empty() || startsCheckedAt_ == world_.hierarchyVersion()) return;
    std::vector<Behaviour*> queue;
    queue.swap(startQueue_);
    for (Behaviour* b : queue) {
        if (!b->alive() || b->started_) continue;
        if (b->enabled_ && b->gameObject().activeInHierarchy()) {
            b->started_ = true;
            b->Start();
        } else {
            startQueue_.push_back(b);  // starts in the first frame it is enabled and active
        }
    }
    startsCheckedAt_ = world_.hierarchyVersion();
}

void FrameLoop::RunFixedSteps() {
    TimeState& time = world_.time();
    // May run several times in one frame or not at all, as the time state decides.
    while (time.BeginFixedStep()) {
        CallEach(fixedList_, [](Behaviour& b) { b.FixedUpdate(); });
        world_.ForEachModule([](WorldModule& m) { m.PhysicsStep(); });
        world_.routines().RunPhase(RoutineScheduler::Phase::FixedStep);
        time.EndFixedStep();
    }
}

}  // namespace hw
