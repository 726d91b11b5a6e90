/*
 * Checks the rectangles that UI elements get from their anchors, position, size and pivot. The
 * fixture puts a canvas on a 1000 x 500 screen, and Element() hangs a configured UIRect under a
 * chosen parent. The tests then read the result through rect() or CanvasSystem::RectOf(), first
 * directly under the canvas, then nested, scaled by a reference resolution, and on a canvas in the
 * world.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasSystem.h"
#include "platform/render/Image.h"
#include "platform/render/UIRect.h"

namespace hw {
namespace {

void ExpectRect(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 1e-3);
    EXPECT_NEAR(r.y, want.y, 1e-3);
    EXPECT_NEAR(r.width, want.width, 1e-3);
    EXPECT_NEAR(r.height, want.height, 1e-3);
}

struct LayoutFixture : testing::Test {
    World world{test::Options()};
    GameObject& root = world.CreateGameObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    LayoutFixture() { world.app().screen = {1000, 500, 60}; }

    // Anchors and pivot are fractions, of the parent's rectangle and of the element's own;
    // position and size are in canvas units.
    UIRect& Element(const char* name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 position, Vector2 size, Vector2 pivot) {
        GameObject& go = world.CreateGameObject(name, &parent.transform());
        UIRect& r = go.AddComponent<UIRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.anchoredPosition = position;
        r.size = size;
        r.pivot = pivot;
        return r;
    }
};

// The expected x and y are the lower-left corner, with y running upwards, so a 60-pixel bar at the
// top starts at 440.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, position, size, pivot;
    Rect expected;  // pixels on a 1000 x 500 screen
};

// On each axis the length is the anchor span plus size, so a negative size leaves margins. The
// pivot's place is the same fraction of the anchor span, plus position. In "partial stretch moved"
// the width is 500 + 20 = 520 and the left edge 250 + 5 = 255.
TEST_F(LayoutFixture, AnchorsPivotsAndSizeGiveTheScreenRectangle) {
    const LayoutCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {.5f, .5f}, {450, 225, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0}, {10, 20, 100, 50}},
        {"upper-right inset", {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1}, {890, 440, 100, 50}},
        {"pivot at right edge",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {1, 0},
         {400, 250, 100, 50}},
        {"full stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0, 1000, 500}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0, 0},
         {-40, -20},
         {.5f, .5f},
         {20, 10, 960, 480}},
        {"top bar", {0, 1}, {1, 1}, {0, 0}, {0, 60}, {.5f, 1}, {0, 440, 1000, 60}},
        {"partial stretch moved",
         {.25f, 0},
         {.75f, 1},
         {5, 50},
         {20, -100},
         {0, 0},
         {255, 50, 520, 400}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIRect& r = Element(c.name, root, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        ExpectRect(r.rect(), c.expected);
    }
}

TEST_F(LayoutFixture, ChildrenAreLaidOutInTheirParentsRectangle) {
    GameObject& panel =
        Element("Panel", root, {0, 0}, {0, 0}, {100, 100}, {400, 200}, {0, 0}).gameObject();
    // The panel spans 100 to 500 across and 100 to 300 up, so a 50-unit square pinned to its
    // upper-right corner starts at (450, 250).
    UIRect& corner = Element("Corner", panel, {1, 1}, {1, 1}, {0, 0}, {50, 50}, {1, 1});
    ExpectRect(corner.rect(), {450, 250, 50, 50});
    // An object without a UIRect fills its parent, and its children place in that.
    GameObject& plain = world.CreateGameObject("Plain", &panel.transform());
    ExpectRect(CanvasSystem::RectOf(plain), {100, 100, 400, 200});
    UIRect& inner = Element("Inner", plain, {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {.5f, .5f});
    ExpectRect(inner.rect(), {110, 110, 380, 180});
    // The canvas itself covers the screen whatever its own UIRect says.
    root.AddComponent<UIRect>().size = {10, 10};
    ExpectRect(CanvasSystem::RectOf(root), {0, 0, 1000, 500});
}

TEST_F(LayoutFixture, AReferenceResolutionScalesTheLayoutWithTheScreenHeight) {
    canvas.referenceResolution = {500, 250};  // the screen is twice as tall
    UIRect& r = Element("Box", root, {.5f, .5f}, {.5f, .5f}, {10, 0}, {100, 50}, {.5f, .5f});
    // The scale is 500 / 250 = 2 and applies to position as well as size. In canvas units the
    // box's left edge is 250 + 10 - 50 = 210, which becomes pixel 420.
    ExpectRect(r.rect(), {420, 200, 200, 100});
    UIRect& bar = Element("Bar", root, {0, 1}, {1, 1}, {0, 0}, {0, 30}, {.5f, 1});
    // Only the bar's fixed height doubles, from 30 to 60; its width comes from the anchors and
    // still fills the screen.
    ExpectRect(bar.rect(), {0, 440, 1000, 60});
}

// Here the canvas's own UIRect counts and the screen size does not. Coordinates start at its
// pivot: size 2 x 1 with the pivot at bottom centre spans -1 to 1 across and 0 to 1 up, and the
// child takes the left half.
TEST_F(LayoutFixture, AWorldCanvasIsLaidOutInItsOwnPlane) {
    canvas.renderMode = CanvasRenderMode::World;
    UIRect& own = root.AddComponent<UIRect>();
    own.size = {2, 1};
    own.pivot = {0.5f, 0};
    UIRect& half = Element("Half", root, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {.5f, .5f});
    ExpectRect(half.rect(), {-1, 0, 1, 1});
}

}  // namespace
}  // namespace hw
