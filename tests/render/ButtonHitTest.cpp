/*
 * Checks which button a pointer press and release clicks when canvases, panels, labels and buttons
 * overlap. UiScene supplies two overlay canvases and helpers that place buttons at known pixels,
 * and most tests call the CanvasSystem's PointerDown and PointerUp directly, without running a
 * frame. The press is remembered until the release, and a click needs both on the same button. The
 * last tests cover the draw order that decides what lies on top, and the path from the input feed
 * through a world step to the button's click operation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderTestSupport.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasSystem.h"
#include "platform/render/Image.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIRect.h"

namespace hw {
namespace {

// Counts the clicks its object's buttons send it.
class ClickCounter : public Behaviour {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};
// Registering the operation lets a button reach Count through the text "ClickCounter.Count", as
// the onClick lists below do.
HW_REGISTER_COMPONENT(ClickCounter) {
    t.Operation("Count", &ClickCounter::Count);
}

// Two overlay canvases side by side in the hierarchy, "Low" first; each button covers a
// 200 x 100 box whose lower left corner is given.
struct UiScene {
    World world{test::Options()};
    CanvasSystem& ui = world.Module<CanvasSystem>();
    GameObject& low = world.CreateGameObject("Low");
    GameObject& high = world.CreateGameObject("High");
    UiScene() {
        // With a screen of 1000 x 500, the points used in the tests can be read as pixels from the
        // lower left corner.
        world.app().screen = {1000, 500, 60};
        low.AddComponent<Canvas>();
        high.AddComponent<Canvas>();
    }

    static UIRect& Place(GameObject& go, Vector2 lowerLeft, Vector2 size = {200, 100}) {
        UIRect& r = go.AddComponent<UIRect>();
        // With anchors and pivot all at the parent's lower left corner, anchoredPosition is the
        // box's own lower left corner. For a child of a button it therefore counts from that
        // button's corner, not from the screen's.
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = lowerLeft;
        r.size = size;
        return r;
    }
    Button& MakeButton(const char* name, GameObject& parent, Vector2 lowerLeft) {
        GameObject& go = world.CreateGameObject(name, &parent.transform());
        Place(go, lowerLeft);
        go.AddComponent<Image>();
        return go.AddComponent<Button>();
    }
    // The name of the button a press and release at `p` clicks, "" for none.
    std::string Click(Vector2 p) {
        // Press and release share one point and no frame runs between them, so the result depends
        // on the layout alone.
        ui.PointerDown(p);
        Button* b = ui.PointerUp(p);
        return b ? b->gameObject().name() : "";
    }
};

// One row of the hit table: arrange builds the layout in an empty scene, and clicked is the
// expected button name, empty when nothing may be clicked.
struct HitCase {
    const char* name;
    std::function<void(UiScene&)> arrange;
    Vector2 point;
    const char* clicked;
};

TEST(ButtonHit, OnlyTheTopmostElementUnderThePointerCounts) {
    // Each case starts from a fresh scene, arranged by its own steps.
    const HitCase cases[] = {
        {"later sibling on top",
         [](UiScene& f) {
             // A covers x 100 to 300 and y 100 to 200, B covers x 150 to 350 and y 120 to 220. The
             // point (200, 150) lies in both, and the later sibling gets it.
             f.MakeButton("A", f.low, {100, 100});
             f.MakeButton("B", f.low, {150, 120});
         },
         {200, 150},
         "B"},
        {"uncovered part of the lower one",
         [](UiScene& f) {
             // The same layout, but (110, 110) lies left of and below B, so A is reached.
             f.MakeButton("A", f.low, {100, 100});
             f.MakeButton("B", f.low, {150, 120});
         },
         {110, 110},
         "A"},
        {"child above its parent",
         [](UiScene& f) {
             // The child's box runs from (50, 50) to (250, 150), so (60, 60) is inside parent and
             // child alike.
             Button& parent = f.MakeButton("Parent", f.low, {0, 0});
             f.MakeButton("Child", parent.gameObject(), {50, 50});
         },
         {60, 60},
         "Child"},
        {"equal sorting order: later canvas on top",
         [](UiScene& f) {
             f.MakeButton("InLow", f.low, {0, 0});
             f.MakeButton("InHigh", f.high, {0, 0});
         },
         {10, 10},
         "InHigh"},
        {"higher sorting order wins over hierarchy order",
         [](UiScene& f) {
             // The other canvas keeps its default order and comes later in the hierarchy; the
             // order of 5 still puts Low on top.
             f.low.GetComponent<Canvas>()->sortingOrder = 5;
             f.MakeButton("InLow", f.low, {0, 0});
             f.MakeButton("InHigh", f.high, {0, 0});
         },
         {10, 10},
         "InLow"},
        {"an image panel on top blocks",
         [](UiScene& f) {
             f.MakeButton("Under", f.low, {0, 0});
             GameObject& panel = f.world.CreateGameObject("Panel", &f.high.transform());
             // The panel has no button, yet it takes the pointer, so the press never gets through
             // to Under.
             panel.AddComponent<Image>();  // no UIRect: covers the whole screen
         },
         {10, 10},
         ""},
        {"an image that lets the pointer through does not",
         [](UiScene& f) {
             f.MakeButton("Under", f.low, {0, 0});
             GameObject& panel = f.world.CreateGameObject("Panel", &f.high.transform());
             panel.AddComponent<Image>().raycastTarget = false;
         },
         {10, 10},
         "Under"},
        {"a caption on top does not block",
         [](UiScene& f) {
             f.MakeButton("Under", f.low, {0, 0});
             GameObject& caption = f.world.CreateGameObject("Caption", &f.high.transform());
             // The label keeps its default settings here, and with those it lets the pointer pass.
             caption.AddComponent<TextLabel>().text = "A door";
         },
         {10, 10},
         "Under"},
        {"a button that is not interactable covers the one below",
         [](UiScene& f) {
             f.MakeButton("Under", f.low, {0, 0});
             // Greyed lies on top and takes the hit without being clickable, and the click is not
             // passed on to Under.
             f.MakeButton("Greyed", f.low, {0, 0}).interactable = false;
         },
         {10, 10},
         ""},
        {"a label on a button clicks the button",
         [](UiScene& f) {
             Button& b = f.MakeButton("WithText", f.low, {0, 0});
             GameObject& text = f.world.CreateGameObject("Text", &b.transform());
             // Now the label does take the pointer. It has no button of its own, so the hit counts
             // for the button it is a child of.
             text.AddComponent<TextLabel>().raycastTarget = true;
         },
         {10, 10},
         "WithText"},
        {"a hidden canvas is not there",
         [](UiScene& f) {
             f.MakeButton("Under", f.low, {0, 0});
             f.MakeButton("Hidden", f.high, {0, 0});
             // Deactivating the canvas object takes its buttons out of the hit test; the next case
             // gets the same result by disabling only the Canvas component.
             f.high.SetActive(false);
         },
         {10, 10},
         "Under"},
        {"a disabled canvas is not there",
         [](UiScene& f) {
             f.MakeButton("Under", f.low, {0, 0});
             f.MakeButton("Hidden", f.high, {0, 0});
             f.high.GetComponent<Canvas>()->SetEnabled(false);
         },
         {10, 10},
         "Under"},
        {"a world canvas does not take screen clicks",
         [](UiScene& f) {
             f.MakeButton("Under", f.low, {0, 0});
             // Set to World, the canvas no longer competes for screen points, although it comes
             // later in the hierarchy.
             f.high.GetComponent<Canvas>()->renderMode = CanvasRenderMode::World;
             f.MakeButton("InWorld", f.high, {0, 0});
         },
         {10, 10},
         "Under"},
        {"the right and top edges belong to the neighbour",
         [](UiScene& f) {
             // Left spans x 0 to 200 and Right starts at 200, so x = 200 lies exactly on the
             // shared edge and belongs to Right.
             f.MakeButton("Left", f.low, {0, 0});
             f.MakeButton("Right", f.low, {200, 0});
         },
         {200, 50},
         "Right"},
        {"nothing under the pointer",
         [](UiScene& f) {
             // The button ends at (200, 100), far from the point (500, 400).
             f.MakeButton("A", f.low, {0, 0});
         },
         {500, 400},
         ""},
    };
    for (const HitCase& c : cases) {
        // Adds the case name to a failure, since the expectation below shows only the button
        // names.
        SCOPED_TRACE(c.name);
        UiScene f;
        c.arrange(f);
        EXPECT_EQ(f.Click(c.point), c.clicked);
    }
}

TEST(ButtonHit, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    UiScene f;
    CanvasSystem& ui = f.ui;
    Button& a = f.MakeButton("A", f.low, {0, 0});
    f.MakeButton("B", f.low, {300, 0});
    auto& counter = a.gameObject().AddComponent<ClickCounter>();
    // The path "." stands for the context object set on the next line, so the operation is looked
    // up on the button itself, where the counter sits.
    a.onClick.Add(".", "ClickCounter.Count");
    a.onClick.SetContext(&a.gameObject());

    // PointerDown reports whether the pointer hit any UI; the press over empty screen further down
    // returns false.
    EXPECT_TRUE(ui.PointerDown({10, 10}));
    EXPECT_EQ(ui.pressed(), &a);
    EXPECT_EQ(ui.PointerUp({310, 10}), nullptr);  // released over B
    EXPECT_EQ(counter.clicks, 0);
    // A release ends the press even when it clicks nothing, so an earlier press cannot pair up
    // with a later release.
    EXPECT_EQ(ui.pressed(), nullptr);

    ui.PointerDown({310, 10});
    EXPECT_EQ(ui.PointerUp({10, 10}), nullptr);  // pressed on B, released over A
    EXPECT_EQ(counter.clicks, 0);

    ui.PointerDown({10, 10});
    // The pointer may move between press and release as long as it stays on the button: (10, 10)
    // and (150, 90) are both inside A's 200 x 100 box.
    EXPECT_EQ(ui.PointerUp({150, 90}), &a);
    EXPECT_EQ(counter.clicks, 1);

    EXPECT_EQ(ui.PointerUp({10, 10}), nullptr);  // a release without a press clicks nothing
    EXPECT_FALSE(ui.PointerDown({600, 400}));    // over no UI
    EXPECT_EQ(counter.clicks, 1);
}

TEST(ButtonHit, AButtonGoneOrSwitchedOffBeforeTheReleaseIsNotClicked) {
    UiScene f;
    Button& a = f.MakeButton("A", f.low, {0, 0});
    f.ui.PointerDown({10, 10});
    // The press was accepted; interactable is looked at again on release, which then clicks
    // nothing.
    a.interactable = false;
    EXPECT_EQ(f.ui.PointerUp({10, 10}), nullptr);

    a.interactable = true;
    f.ui.PointerDown({10, 10});
    f.world.Destroy(a.gameObject());
    // The destruction is carried out by the time this step ends. The remembered press must then
    // read as null and not point at the dead button.
    f.world.Step();
    EXPECT_EQ(f.ui.pressed(), nullptr);
    EXPECT_EQ(f.ui.PointerUp({10, 10}), nullptr);
}

TEST(ButtonHit, ElementsAreHandedOverInDrawOrder) {
    UiScene f;
    // An order of -1 draws High before Low, against their order in the hierarchy.
    f.high.GetComponent<Canvas>()->sortingOrder = -1;
    // Created last but expected first: the world canvas is drawn before the overlay canvases.
    GameObject& inWorld = f.world.CreateGameObject("InWorld");
    inWorld.AddComponent<Canvas>().renderMode = CanvasRenderMode::World;
    Button& a = f.MakeButton("A", f.low, {0, 0});
    f.MakeButton("A1", a.gameObject(), {0, 0});
    f.MakeButton("B", f.low, {0, 0});
    f.MakeButton("H", f.high, {0, 0});
    GameObject& off = f.world.CreateGameObject("Off", &f.low.transform());
    // A disabled image is not handed over at all, so "Off" must be missing from the list.
    off.AddComponent<Image>().SetEnabled(false);

    // Flattens the result into one list, each canvas name in brackets followed by its elements.
    // Within Low a parent comes before its child, and the child before the parent's next sibling:
    // A, A1, B.
    std::vector<std::string> order;
    for (const CanvasDraw& c : f.ui.Collect()) {
        order.push_back("[" + c.canvas->gameObject().name() + "]");
        for (const UIElement& e : c.elements) order.push_back(e.object->name());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"[InWorld]", "[High]", "H", "[Low]", "A", "A1", "B"}));
}

TEST(ButtonHit, ThePrimaryPointerOfTheInputLayerClicksButtons) {
    UiScene f;
    Button& a = f.MakeButton("A", f.low, {0, 0});
    auto& counter = a.gameObject().AddComponent<ClickCounter>();
    a.onClick.Add(".", "ClickCounter.Count");
    a.onClick.SetContext(&a.gameObject());
    InputFeed& feed = f.world.Module<InputSystem>().feed();

    // Feed events are acted on in the next step. The frame with the press only marks the button as
    // pressed; the count rises in the frame with the release.
    feed.PointerMove({50, 50});
    feed.PointerButton(0, true);
    f.world.Step();
    EXPECT_EQ(f.ui.pressed(), &a);
    EXPECT_EQ(counter.clicks, 0);
    feed.PointerButton(0, false);
    f.world.Step();
    EXPECT_EQ(counter.clicks, 1);

    // A tap within one frame; then a finger, which drives the primary pointer too.
    feed.PointerButton(0, true);
    // Press and release reach the feed before the same step, and still both must be seen, in
    // order.
    feed.PointerButton(0, false);
    f.world.Step();
    EXPECT_EQ(counter.clicks, 2);
    // The touch carries its own position (20, 20), so no pointer move is needed to land on A.
    feed.TouchDown(3, {20, 20});
    f.world.Step();
    feed.TouchUp(3);
    f.world.Step();
    EXPECT_EQ(counter.clicks, 3);

    // Dragged off before the release: no click.
    feed.PointerMove({50, 50});
    feed.PointerButton(0, true);
    f.world.Step();
    // The release happens at (700, 400), outside A, so the count stays at 3.
    feed.PointerMove({700, 400});
    feed.PointerButton(0, false);
    f.world.Step();
    EXPECT_EQ(counter.clicks, 3);
}

}  // namespace
}  // namespace hw
