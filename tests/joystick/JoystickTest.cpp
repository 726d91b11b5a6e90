/*
 * Pointer and touch input is fed to an on-screen stick and button, and the events they send are
 * recorded by a component in the same world. Input put into the feed reaches the controls on the
 * next Step, which calls the receiver through event lists that name an object and an operation.
 * The fixture wires this up in code; the last test loads the same layout from a scene file.
 * Screen, stick and button sizes are round numbers, so expected deflections can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/joystick/VirtualButton.h"
#include "platform/joystick/VirtualJoystick.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIRect.h"
#include "support/TempFolder.h"

namespace hw {
namespace {

// Receives the controls' events the way the touchscreen locomotion does.
class ControlLog : public Behaviour {
public:
    // One entry per Move event, in order of arrival, so the size tells on how many frames the
    // stick has sent.
    std::vector<Vector2> moves;
    // Counters and not flags, so an event sent twice fails a test.
    int starts = 0, ups = 0, downs = 0, buttonUps = 0;
    void Move(Vector2 v) { moves.push_back(v); }
    void TouchStart() { ++starts; }
    void TouchUp() { ++ups; }
    void Down() { ++downs; }
    void Up() { ++buttonUps; }
};
// Registration lets event lists and scene files reach the class by name. The strings here must
// match the part after the dot in calls such as "ControlLog.Move".
HW_REGISTER_COMPONENT(ControlLog) {
    t.Operation("Move", &ControlLog::Move);
    t.Operation("TouchStart", &ControlLog::TouchStart);
    t.Operation("TouchUp", &ControlLog::TouchUp);
    t.Operation("Down", &ControlLog::Down);
    t.Operation("Up", &ControlLog::Up);
}

// A 200 x 200 stick with its centre at (100, 100) and a 100 x 100 button at (800, 0).
struct Controls : ::testing::Test {
    // Declared first because the members below are references into it, and members are initialised
    // in order of declaration. The lambda is called on the spot, so the options can be set within
    // the initialiser.
    World world{[] {
        WorldOptions o;
        o.seed = 1;
        return o;
    }()};
    InputFeed& feed = world.Module<InputSystem>().feed();
    GameObject& canvas = world.CreateGameObject("Canvas");
    ControlLog& log = world.CreateGameObject("Log").AddComponent<ControlLog>();
    GameObject& stickObject = world.CreateGameObject("Stick", &canvas.transform());
    GameObject& buttonObject = world.CreateGameObject("Run", &canvas.transform());
    // Pointers, because the controls are added in the constructor body, after their rectangles
    // have been placed.
    VirtualJoystick* stick = nullptr;
    VirtualButton* button = nullptr;

    Controls() {
        // The touch positions in the tests are points on this 1000 x 500 screen.
        world.app().screen = {1000, 500, 60};
        canvas.AddComponent<Canvas>();
        Place(stickObject, {0, 0}, {200, 200});
        Place(buttonObject, {800, 0}, {100, 100});
        stick = &stickObject.AddComponent<VirtualJoystick>();
        stick->onMove.Add("Log", "ControlLog.Move");
        stick->onTouchStart.Add("Log", "ControlLog.TouchStart");
        stick->onTouchUp.Add("Log", "ControlLog.TouchUp");
        button = &buttonObject.AddComponent<VirtualButton>();
        button->onDown.Add("Log", "ControlLog.Down");
        button->onUp.Add("Log", "ControlLog.Up");
        // One frame passes with no input before a test begins.
        world.Step();
    }
    static void Place(GameObject& go, Vector2 lowerLeft, Vector2 size) {
        UIRect& r = go.AddComponent<UIRect>();
        // With anchors and pivot all in the lower left corner, anchoredPosition is simply the
        // rectangle's lower left corner on the screen.
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = lowerLeft;
        r.size = size;
    }
};

TEST_F(Controls, StickSendsItsDeflectionEveryFrameWhileHeldAndNoneAfter) {
    // 50 to the right of the centre with a radius of 100 gives a deflection of 0.5.
    feed.PointerMove({150, 100});
    feed.PointerButton(0, true);
    world.Steps(3);
    EXPECT_EQ(log.starts, 1);
    // The frame of the press already sends a move, so three steps give three.
    ASSERT_EQ(log.moves.size(), 3u);
    for (Vector2 m : log.moves) EXPECT_TRUE(m == (Vector2{0.5f, 0}));
    feed.PointerMove({100, 300});  // dragged past the rim: full deflection, up
    world.Step();
    EXPECT_TRUE(log.moves.back() == (Vector2{0, 1}));
    feed.PointerButton(0, false);
    world.Steps(3);
    EXPECT_EQ(log.ups, 1);
    // Three moves while held still plus one for the drag. The release frame sends none, so the
    // receiver learns of the end from TouchUp and not from a zero move.
    EXPECT_EQ(log.moves.size(), 4u);
    EXPECT_TRUE(stick->deflection() == Vector2{});
}

TEST_F(Controls, DeadZoneAndPressesOutsideTheStick) {
    struct Case {
        Vector2 press;
        bool held;
        Vector2 sent;
    };
    // Offsets are divided by the radius of 100. (105, 105) is about 0.07 from the centre, so the
    // stick is held but sends zero; (100, 20) gives -0.8, sent as it is and not rescaled for the
    // dead zone; (300, 100) lies outside the rectangle.
    const Case cases[] = {
        {{105, 105}, true, {0, 0}},     // inside the dead zone
        {{100, 20}, true, {0, -0.8f}},  // straight down
        {{300, 100}, false, {0, 0}},    // beside the stick
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so moves of the previous case must not be counted.
        log.moves.clear();
        feed.PointerMove(c.press);
        feed.PointerButton(0, true);
        world.Step();
        EXPECT_EQ(stick->held(), c.held);
        if (c.held) {
            ASSERT_EQ(log.moves.size(), 1u);
            EXPECT_TRUE(log.moves[0] == c.sent) << log.moves[0].x << ", " << log.moves[0].y;
        } else {
            EXPECT_TRUE(log.moves.empty());
        }
        // The release has to be seen by a step, or the next case would be a drag of the same press
        // and not a new one.
        feed.PointerButton(0, false);
        world.Step();
    }
}

TEST_F(Controls, StickAndButtonKeepTheirOwnFingers) {
    // Finger 1 lands on the stick and finger 2 in the middle of the button. Each control has to
    // follow its own id.
    feed.TouchDown(1, {150, 100});
    world.Step();
    feed.TouchDown(2, {850, 50});
    world.Step();
    EXPECT_EQ(log.downs, 1);
    EXPECT_TRUE(button->pressed());
    feed.TouchUp(2);
    world.Step();
    EXPECT_EQ(log.buttonUps, 1);
    EXPECT_TRUE(stick->held());  // the stick's finger is still down
    // Comparing with the count before the step shows that the stick still sends after the other
    // finger has lifted.
    size_t before = log.moves.size();
    world.Step();
    EXPECT_EQ(log.moves.size(), before + 1);
    // The offset from the centre is (400, 300), of length 500. It is cut to length 1 in the same
    // direction, giving (0.8, 0.6).
    feed.TouchMove(1, {500, 400});  // a finger keeps the stick wherever it drags
    world.Step();
    EXPECT_TRUE(log.moves.back() == (Vector2{0.8f, 0.6f}));
    feed.TouchUp(1);
    world.Step();
    EXPECT_EQ(log.ups, 1);
}

TEST_F(Controls, HidingTheControlsReleasesThem) {
    feed.PointerMove({150, 100});
    feed.PointerButton(0, true);
    world.Step();
    canvas.SetActive(false);
    // The release is sent from within SetActive, with no step. A hidden control that kept quiet
    // would leave its receiver believing the stick is still held.
    EXPECT_EQ(log.ups, 1);
    EXPECT_FALSE(stick->held());
}

// The controls as a level sets them up: from a scene file, their events wired to a
// receiver by event lists, their dead zone set there.
TEST(ControlsScene, ComponentsReadFromSceneFiles) {
    // Declared before the world, so the folder outlives it; the world's data directory lies
    // inside.
    test::TempFolder folder;
    const std::filesystem::path scene = folder.path() / "Controls.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene is loaded.
    std::ofstream(scene) << R"({ "scene": "Controls", "objects": [
        { "name": "Log", "components": [ { "type": "ControlLog" } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Stick", "components": [
                { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                  "anchoredPosition": [0, 0], "size": [200, 200] },
                { "type": "VirtualJoystick", "deadZone": 0.6,
                  "onMove": [ { "target": "Log", "call": "ControlLog.Move" } ],
                  "onTouchStart": [ { "target": "Log", "call": "ControlLog.TouchStart" } ],
                  "onTouchUp": [ { "target": "Log", "call": "ControlLog.TouchUp" } ] } ] },
            { "name": "Run", "components": [
                { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                  "anchoredPosition": [800, 0], "size": [100, 100] },
                { "type": "VirtualButton",
                  "onDown": [ { "target": "Log", "call": "ControlLog.Down" } ],
                  "onUp": [ { "target": "Log", "call": "ControlLog.Up" } ] } ] } ] } ] })";
    WorldOptions o;
    o.seed = 1;
    o.dataDir = (folder.path() / "data").string();
    World world(o);
    world.app().screen = {1000, 500, 60};
    // Loading returns an error text, empty on success. Stopping here matters because the next line
    // dereferences the Log object.
    ASSERT_EQ(world.LoadSceneNow(scene.string()), "");
    ControlLog& log = *world.Find("Log")->GetComponent<ControlLog>();
    InputFeed& feed = world.Module<InputSystem>().feed();

    feed.PointerMove({150, 100});  // half way out: inside the scene's wide dead zone
    feed.PointerButton(0, true);
    world.Step();
    feed.PointerMove({100, 20});  // 0.8 down: past it
    world.Step();
    feed.PointerButton(0, false);
    world.Step();
    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(log.ups, 1);
    // One move for each of the two frames held. The first is 0.5 out, below the dead zone of 0.6,
    // and arrives as zero; the second is 0.8 and arrives in full.
    ASSERT_EQ(log.moves.size(), 2u);
    EXPECT_TRUE(log.moves[0] == Vector2{}) << log.moves[0].x << ", " << log.moves[0].y;
    EXPECT_TRUE(log.moves[1] == (Vector2{0, -0.8f})) << log.moves[1].x << ", " << log.moves[1].y;

    feed.PointerMove({850, 50});
    feed.PointerButton(0, true);
    world.Step();
    feed.PointerButton(0, false);
    world.Step();
    EXPECT_EQ(log.downs, 1);
    EXPECT_EQ(log.buttonUps, 1);
}

}  // namespace
}  // namespace hw
