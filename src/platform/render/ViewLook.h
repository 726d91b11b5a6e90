#pragma once
#include "platform/core/WorldModule.h"

namespace hw {

// Turns the view where the input's look points (the desktop's mouse look and head
// tracking, the scripts' "look PITCH HEADING"): the main camera's rotation relative to
// its parent (the player's head) becomes pitch about x and heading about y. Only a new
// look is applied, so the game's own turns of the camera stand between looks.
class ViewLook : public WorldModule {
public:
    explicit ViewLook(World& world) : WorldModule(world) {}
    int order() const override { return -90; }  // after the input's snapshot
    void BeginFrame() override;

private:
    bool applied_ = false;
    float pitch_ = 0, heading_ = 0;
};

}  // namespace hw
