#pragma once

namespace hw {

class AdsSdk;
class OverlayPainter;
class World;

// The interstitial panel over the game until it closes, and the SDK's debug lines on top,
// handed to the renderer as one of its overlays.
class AdOverlay {
public:
    // Once per World, by the SDK; the overlay finds the SDK each frame.
    static void Install(World& world);
    static void Draw(const AdsSdk& ads, OverlayPainter& painter);
};

}  // namespace hw
