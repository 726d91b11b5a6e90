#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldModule.h"
#include "platform/math/Vector2.h"
#include "platform/render/Rect.h"

namespace hw {

class Button;
class Canvas;
class GameObject;
class Image;
class TextLabel;

// One object of a canvas that draws or catches the pointer. Only enabled components are
// set; `rect` is in screen pixels on an overlay canvas, in the canvas plane's units on a
// world canvas.
struct UIElement {
    GameObject* object = nullptr;
    Rect rect;
    Image* image = nullptr;
    TextLabel* label = nullptr;
    Button* button = nullptr;
};

// A canvas that is on, with its elements in draw order (parents before children, earlier
// siblings before later ones: later ones are drawn on top).
struct CanvasDraw {
    Canvas* canvas = nullptr;
    float scale = 1;  // pixels per layout unit
    std::vector<UIElement> elements;
};

// Lays out the screen canvases, hands them to the back end in draw order, and turns the
// primary pointer's presses into button clicks. Screen points are pixels with the origin
// at the lower left of the screen. Every World has one; at the start of each frame it
// takes the primary pointer's edges from the input snapshot.
class CanvasSystem : public WorldModule {
public:
    explicit CanvasSystem(World& world) : WorldModule(world) {}
    int order() const override { return 0; }  // after the input module's snapshot
    void BeginFrame() override;

    // World canvases in hierarchy order, then overlay canvases from the lowest sorting
    // order up (equal orders in hierarchy order), so the last one is drawn on top.
    std::vector<CanvasDraw> Collect() const;

    // The topmost element under a screen point that catches the pointer, on the overlay
    // canvases; null if the point is over no UI.
    const UIElement* Raycast(const std::vector<CanvasDraw>& canvases, Vector2 screen) const;
    bool IsPointerOverUI(Vector2 screen) const;

    // The primary pointer went down / up at a screen point. A button is clicked when the
    // pointer goes down and comes up over it; only the topmost element under the pointer
    // counts, so a button covered by another element (or by an image) is not clicked.
    // PointerDown says whether the point is over UI; PointerUp returns the button clicked.
    bool PointerDown(Vector2 screen);
    Button* PointerUp(Vector2 screen);
    // The button the pointer went down on and is still held over, if any.
    Button* pressed() const { return pressed_.get(); }

    // The element's rectangle from its UIRect chain up to its canvas: screen pixels on
    // an overlay canvas (or outside any canvas), the canvas plane's units on a world one.
    static Rect RectOf(const GameObject& object);

private:
    struct Hit {
        bool overUI = false;
        Button* button = nullptr;  // the clickable button that would take a click here
    };
    Hit HitAt(Vector2 screen) const;

    Ref<Button> pressed_;
};

}  // namespace hw
