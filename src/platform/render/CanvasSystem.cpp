/*
 * Rebuilds the layout of the canvases from the object tree whenever it is asked for, keeping no
 * layout between calls. Collect walks each outermost canvas downwards, places every child in its
 * parent's rectangle and records what draws or takes clicks; Raycast searches that list backwards
 * to find the topmost element. BeginFrame feeds pointer edges to PointerDown and PointerUp, which
 * share pressed_: a click needs both to resolve to the same button. RectOf reaches the same
 * rectangles from the other end, climbing from one object to its canvas.
 */
#include "platform/render/CanvasSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/ExactType.h"
#include "platform/render/Image.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIRect.h"

namespace hw {

namespace {

// The first component that is exactly a T; with enabledOnly, disabled ones are passed over and the
// search goes on.
template <class T>
T* First(const GameObject& go, bool enabledOnly) {
    for (const auto& c : go.components())
        if (T* t = AsExactly<T>(c.get()); t && (!enabledOnly || t->enabled())) return t;
    return nullptr;
}

template <class T>
T* Enabled(const GameObject& go) {
    return First<T>(go, true);
}

// The outermost canvas at or above the object, or null.
Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    // Each canvas found higher up replaces the one before, so the last one left is the outermost.
    // Disabled canvases count too.
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = First<Canvas>(t->gameObject(), false)) root = c;
    return root;
}

// The whole canvas in its own layout units.
Rect RootRect(const Canvas& canvas, float scale) {
    if (canvas.renderMode == CanvasRenderMode::World) {
        // The object's origin lies at the pivot: the default 100 by 100 panel with a centred pivot
        // runs from (-50, -50) to (50, 50).
        const UIRect* r = canvas.GetComponent<UIRect>();
        Vector2 size = r ? r->size : Vector2{100, 100};
        Vector2 pivot = r ? r->pivot : Vector2{0.5f, 0.5f};
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    const Resolution& s = canvas.world().app().screen;
    // Dividing by the scale turns pixels into layout units: 1920 x 1080 at scale 1.5 is 1280 x 720
    // units.
    return {0, 0, static_cast<float>(s.width) / scale, static_cast<float>(s.height) / scale};
}

// An object without a UIRect passes its parent's rectangle on unchanged.
Rect Child(const GameObject& go, const Rect& parent) {
    const UIRect* r = go.GetComponent<UIRect>();
    return r ? r->Place(parent) : parent;
}

Rect ScreenRect(World& world) {
    const Resolution& s = world.app().screen;
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

// Layout units of the chain from `object` up to `root`'s object; without a canvas the
// chain ends at the screen.
Rect LayoutRect(const GameObject& object, const Canvas* root, float scale) {
    // The canvas's own object takes the root rectangle instead of being placed in a parent, which
    // ends the climb. Other objects need their parent's rectangle first, hence the recursion.
    if (root && &object == &root->gameObject()) return RootRect(*root, scale);
    const Transform* parent = object.transform().parent();
    return Child(object, parent ? LayoutRect(parent->gameObject(), root, scale)
                                : ScreenRect(object.world()));
}

void CollectTree(GameObject& go, const Rect& layout, float scale, CanvasDraw& out) {
    // An inactive object cuts off its whole subtree, so activeSelf is enough at each level.
    if (!go.activeSelf()) return;
    UIElement e;
    e.object = &go;
    // Layout stays in unscaled units all the way down; only the stored rectangle is scaled, so the
    // scale is applied once per element and does not build up with depth.
    e.rect = layout.Scaled(scale);
    e.image = Enabled<Image>(go);
    e.label = Enabled<TextLabel>(go);
    e.button = Enabled<Button>(go);
    // An object with nothing to show adds no element, but its rectangle still places its children.
    if (e.image || e.label || e.button) out.elements.push_back(e);
    for (Transform* child : go.transform().children())
        CollectTree(child->gameObject(), Child(child->gameObject(), layout), scale, out);
}

bool CatchesPointer(const UIElement& e) {
    return e.button || (e.image && e.image->raycastTarget) || (e.label && e.label->raycastTarget);
}

float ScaleOf(const Canvas* canvas) {
    return canvas && canvas->renderMode == CanvasRenderMode::Overlay ? canvas->scaleFactor() : 1.0f;
}

}  // namespace

HW_EAGER_MODULE(CanvasSystem);

void CanvasSystem::BeginFrame() {
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    if (!down && !up) return;
    const Vector3 p = Input::mousePosition();
    // A tap that begins and ends between two frames gives both edges: press, then release.
    if (down) PointerDown({p.x, p.y});
    if (up) PointerUp({p.x, p.y});
}

std::vector<CanvasDraw> CanvasSystem::Collect() const {
    std::vector<CanvasDraw> inWorld, overlay;
    world().ForEachObject(
        [&](GameObject& go) {
            Canvas* canvas = Enabled<Canvas>(go);
            // A nested canvas is skipped because the outer one collects its elements. As the root
            // is found regardless of enabled state, switching off the outer canvas also hides the
            // canvases inside it.
            if (!canvas || RootCanvasOf(go) != First<Canvas>(go, false)) return;
            CanvasDraw draw;
            draw.canvas = canvas;
            draw.scale = ScaleOf(canvas);
            CollectTree(go, RootRect(*canvas, draw.scale), draw.scale, draw);
            (canvas->renderMode == CanvasRenderMode::Overlay ? overlay : inWorld)
                .push_back(std::move(draw));
        },
        false);
    // The sort must be stable, or canvases with equal sorting orders would lose their hierarchy
    // order.
    std::stable_sort(overlay.begin(), overlay.end(), [](const CanvasDraw& a, const CanvasDraw& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (auto& c : overlay) inWorld.push_back(std::move(c));
    return inWorld;
}

const UIElement* CanvasSystem::Raycast(const std::vector<CanvasDraw>& canvases,
                                       Vector2 screen) const {
    // Both loops run against the draw order, so the first match is the one on top. The result
    // points into `canvases` and is valid only as long as that list is.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        if (c->canvas->renderMode != CanvasRenderMode::Overlay) continue;
        for (auto e = c->elements.rbegin(); e != c->elements.rend(); ++e)
            if (CatchesPointer(*e) && e->rect.Contains(screen)) return &*e;
    }
    return nullptr;
}

bool CanvasSystem::IsPointerOverUI(Vector2 screen) const {
    return HitAt(screen).overUI;
}

CanvasSystem::Hit CanvasSystem::HitAt(Vector2 screen) const {
    // The hit points into this local list, so just the flag and the button leave the function.
    const std::vector<CanvasDraw> canvases = Collect();
    const UIElement* hit = Raycast(canvases, screen);
    if (!hit) return {};
    // The click goes to the nearest enabled button at or above what was hit, within its
    // canvas; one that is not interactable takes the click and does nothing with it.
    const Canvas* root = RootCanvasOf(*hit->object);
    for (Transform* t = &hit->object->transform(); t; t = t->parent()) {
        if (Button* b = Enabled<Button>(t->gameObject()))
            return {true, b->clickable() ? b : nullptr};
        // Checked after the button test, so a button on the canvas's own object can still take the
        // click.
        if (root && &t->gameObject() == &root->gameObject()) break;
    }
    return {true, nullptr};
}

bool CanvasSystem::PointerDown(Vector2 screen) {
    Hit hit = HitAt(screen);
    // A press that hits no clickable button stores null, so the release that follows clicks
    // nothing.
    pressed_ = hit.button;
    return hit.overUI;
}

Button* CanvasSystem::PointerUp(Vector2 screen) {
    Button* pressed = pressed_.get();
    // Forgotten before the click is delivered, so pressed() is already null while the onClick
    // handlers run, and a release outside the button drops the press as well.
    pressed_.reset();
    // The hit is worked out afresh: a button that was covered, moved away or made not interactable
    // since the press is not clicked.
    if (!pressed || HitAt(screen).button != pressed) return nullptr;
    pressed->Click();
    return pressed;
}

Rect CanvasSystem::RectOf(const GameObject& object) {
    const Canvas* root = RootCanvasOf(object);
    // Outside any canvas the scale is 1 and the layout starts from the screen rectangle, so units
    // are pixels.
    const float scale = ScaleOf(root);
    return LayoutRect(object, root, scale).Scaled(scale);
}

}  // namespace hw
