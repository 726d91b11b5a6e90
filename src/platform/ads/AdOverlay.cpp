/*
 * Paints the advert panel and the debug text from the state the ads SDK holds. Install registers a
 * callback with the renderer, and that callback passes the SDK to Draw, which only reads from it.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/AdsSdk.h"
#include "platform/core/World.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/RenderModule.h"

namespace hw {

namespace {
// Over the screen faders: an ad shows even while the view is dark.
constexpr int kOverlayOrder = 10;
}  // namespace

void AdOverlay::Install(World& world) {
    // The callback keeps a reference to the world, so it must not run after the world is gone. A
    // world without an AdsSdk module draws nothing.
    world.Module<RenderModule>().SetOverlay("ads", kOverlayOrder, [&world](OverlayPainter& p) {
        if (const AdsSdk* ads = world.FindModule<AdsSdk>()) Draw(*ads, p);
    });
}

void AdOverlay::Draw(const AdsSdk& ads, OverlayPainter& p) {
    const float w = p.width(), h = p.height();
    // Sizes are written for a screen 720 high and scale with it: at 1080 the unit is 1.5, so 24
    // becomes 36.
    const float unit = h / 720;
    if (ads.interstitialShowing()) {
        p.Panel({0.06f, 0.06f, 0.08f, 0.97f});
        p.Text("Advertisement", {0, h * 0.62f, w, 40 * unit}, 24 * unit, TextAnchor::MiddleCenter,
               {0.6f, 0.6f, 0.65f, 1});
        p.Text(ads.advertiser(), {0, h * 0.45f, w, 80 * unit}, 56 * unit, TextAnchor::MiddleCenter,
               {0.95f, 0.95f, 0.95f, 1});
        // Rounded up, so 2.1 s left reads as 3 and 0 appears only when the time has run out.
        const int left = static_cast<int>(std::ceil(std::max(0.0, ads.showTimeLeft())));
        p.Text("Closes in " + std::to_string(left) + " s, or click to close",
               {0, h * 0.25f, w, 40 * unit}, 20 * unit, TextAnchor::MiddleCenter,
               {0.7f, 0.7f, 0.7f, 1});
    }
    if (ads.debug && !ads.debugLines().empty()) {
        std::string lines;
        for (const std::string& l : ads.debugLines()) lines += l + "\n";
        // Drops the newline after the last entry. The string can't be empty here, since each line
        // added at least its newline.
        lines.pop_back();
        p.Text(lines, {8 * unit, 0, w - 16 * unit, h - 8 * unit}, 14 * unit, TextAnchor::UpperLeft,
               {1, 1, 0.4f, 1});
    }
}

}  // namespace hw
