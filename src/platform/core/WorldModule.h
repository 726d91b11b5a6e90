#pragma once

namespace hw {

class Scene;
class World;

// A subsystem of a World (physics, navigation, animation, audio, input, rendering...).
// The frame loop calls the hooks at their fixed points; lower `order` runs first.
class WorldModule {
public:
    explicit WorldModule(World& world) : world_(world) {}
    virtual ~WorldModule() = default;
    WorldModule(const WorldModule&) = delete;
    WorldModule& operator=(const WorldModule&) = delete;

    virtual int order() const { return 0; }
    virtual void BeginFrame() {}     // input snapshot
    virtual void PhysicsStep() {}    // each fixed step, after FixedUpdate
    virtual void AnimationStep() {}  // after the frame's routines
    virtual void RenderStep() {}     // after LateUpdate
    virtual void SceneLoaded(Scene&) {}
    virtual void SceneUnloading(Scene&) {}
    // The World is being torn down: its objects go next, and the game hears no more of them.
    virtual void WorldEnding() {}

    World& world() const { return world_; }

private:
    World& world_;
};

}  // namespace hw
