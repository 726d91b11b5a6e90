/*
 * Checks how raw input events become the per-frame snapshot that Input reads. A test puts events
 * into the InputFeed, steps the World, and then looks at keys, axes, touches and the pointer;
 * nothing changes for the game until that step. The ScriptedRun tests reach the same feed through
 * Script, whose due lines run at the beginning of a frame and so count in that very frame. Frame
 * lengths are passed to Step where a value depends on time, which makes the smoothing and the
 * script times exact enough to compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Script.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace hw {
namespace {

// An assets folder whose project.json fixes the axis settings these tests rely on.
WorldOptions Options() {
    auto dir = std::filesystem::temp_directory_path() / "hw-input-tests";
    std::filesystem::create_directories(dir);
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // World is built from these options. Horizontal has no snap and Vertical has it, and their
    // gravities differ, which the smoothing test depends on.
    std::ofstream(dir / "project.json") << R"({ "inputAxes": {
        "Horizontal": { "negative": ["LeftArrow", "A"], "positive": ["RightArrow", "D"],
                        "gamepadAxis": 0, "gravity": 6, "sensitivity": 3, "dead": 0.2 },
        "Vertical": { "negative": ["S"], "positive": ["W"], "gamepadAxis": 1,
                      "gravity": 3, "sensitivity": 3, "dead": 0.2, "snap": true } } })";
    WorldOptions o;
    o.seed = 1;
    o.assetsDir = dir.string();
    o.dataDir = (dir / "data").string();
    return o;
}

struct InputTest : ::testing::Test {
    // Built from Options(), so the axis settings are in place before the feed is fetched from it.
    World world{Options()};
    InputFeed& feed = world.Module<InputSystem>().feed();
};

// Walks the whole list without stopping, so the last held code in list order wins, and None comes
// back when nothing is held. With A and Z held, A is found first and then replaced by Z.
KeyCode HighestHeld() {
    KeyCode found = KeyCode::None;
    for (KeyCode k : Input::allKeyCodes())
        if (Input::GetKey(k)) found = k;
    return found;
}

// The rows hold several inputs at once and name the one that must win: Z over Space, right shift
// over the arrow keys, mouse buttons over F12, and gamepad buttons over them all. The order in
// which a row lists its keys makes no difference.
TEST_F(InputTest, HighestHeldKeyCodeWinsAndGamepadButtonsRankAboveKeyboardAndMouse) {
    struct Case {
        std::vector<KeyCode> keys;
        std::vector<int> padButtons;
        KeyCode expected;
    };
    const Case cases[] = {
        {{KeyCode::A, KeyCode::Z}, {}, KeyCode::Z},
        {{KeyCode::Z, KeyCode::Space}, {}, KeyCode::Z},
        {{KeyCode::RightShift, KeyCode::UpArrow}, {}, KeyCode::RightShift},
        {{KeyCode::F12, KeyCode::Mouse1}, {}, KeyCode::Mouse1},
        {{KeyCode::Mouse6, KeyCode::E}, {0}, KeyCode::JoystickButton0},
        {{}, {3, 12}, KeyCode::JoystickButton12},
        {{KeyCode::LeftAlt}, {19, 1}, KeyCode::JoystickButton19},
    };
    // Buttons are fed to slot 0 in the loop below, so a pad is plugged in there first.
    feed.ConnectGamepad(0, "Pad");
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) feed.Key(k, true);
        for (int b : c.padButtons) feed.GamepadButton(0, b, true);
        world.Step();
        EXPECT_EQ(HighestHeld(), c.expected) << KeyCodes::Name(c.expected);
        for (KeyCode k : c.keys) feed.Key(k, false);
        for (int b : c.padButtons) feed.GamepadButton(0, b, false);
        // The release needs its own frame; otherwise the next row would start with this row's keys
        // still held.
        world.Step();
        EXPECT_EQ(HighestHeld(), KeyCode::None);
    }
}

TEST_F(InputTest, EdgesLastOneFrameAndAQuickTapBetweenFramesGivesBoth) {
    feed.Key(KeyCode::E, true);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_TRUE(Input::anyKeyDown());
    // No event was fed before this step, so the down edge ends while the key itself stays held.
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    feed.Key(KeyCode::E, false);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    world.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::E));

    // Both events fall between two frames. The snapshot keeps both edges, so a tap is not lost,
    // yet reports the key as not held because its final state is up.
    feed.Key(KeyCode::Space, true);
    feed.Key(KeyCode::Space, false);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
}

// GetAxisRaw jumps to the sum of the held directions, while GetAxis moves towards it by a rate
// times the frame time. Sensitivity is the rate while a direction is held, gravity the rate back
// to 0.
TEST_F(InputTest, AxesFromKeysAreRawWholeAndSmoothedBySensitivityAndGravity) {
    feed.Key(KeyCode::D, true);
    // 3 * 0.05 = 0.15 after a single frame.
    world.Step(0.05);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.15f, 1e-5);  // sensitivity 3 per second
    // Ten more frames would add 1.5, so this also shows that the value stops at 1.
    world.Steps(10, 0.05);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    // With D still down the two keys sum to 0, so gravity takes over: 1 - 6 * 0.05 = 0.7.
    feed.Key(KeyCode::A, true);  // both directions cancel
    world.Step(0.05);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5);  // gravity 6 per second
    // Only A is left, so the axis heads for -1 at sensitivity: 0.7 - 3 * 0.05 = 0.55, still
    // positive.
    feed.Key(KeyCode::D, false);
    world.Step(0.05);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.55f, 1e-5);  // no snap: walks through zero

    feed.Key(KeyCode::W, true);
    world.Steps(10, 0.05);
    feed.Key(KeyCode::W, false);
    // The value stands at 1 when the direction turns round. Snap drops it to 0 first, and one
    // frame then gives -3 * 0.05 = -0.15; without snap it would read 0.85.
    feed.Key(KeyCode::S, true);
    world.Step(0.05);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.15f, 1e-5);  // snap: reversing starts from 0
}

TEST_F(InputTest, TheLeftStickFeedsTheAxesOutsideItsDeadZone) {
    feed.ConnectGamepad(0, "Pad");
    // 0.15 lies inside the dead zone of 0.2 and reads as 0.
    feed.GamepadAxis(0, 1, 0.15f);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
    // Beyond the dead zone the stick value comes through unscaled, and GetAxis returns it at once,
    // without the smoothing that keys get.
    feed.GamepadAxis(0, 1, -0.6f);
    feed.GamepadAxis(0, 0, 0.3f);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.3f);
    feed.Key(KeyCode::LeftArrow, true);  // a key beats the stick in the raw value
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // An axis missing from the settings reads as 0 and leaves a diagnostic with its name in the
    // log, rather than stopping the game.
    EXPECT_EQ(Input::GetAxisRaw("NoSuchAxis"), 0);
    EXPECT_TRUE(world.log().ContainsDiag("NoSuchAxis"));
}

// JoystickButton2 stands for button 2 on any pad. While two pads hold it, unplugging one leaves it
// held, and the up edge comes only when the last holder goes.
TEST_F(InputTest, GamepadsComeAndGoWithTheirButtons) {
    feed.ConnectGamepad(0, "Pad A");
    feed.ConnectGamepad(1, "Pad B");
    feed.GamepadButton(0, 2, true);
    feed.GamepadButton(1, 2, true);
    world.Step();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad A", "Pad B"}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton2));
    feed.DisconnectGamepad(0);
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton2));  // pad B still holds it
    feed.DisconnectGamepad(1);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton2));
    EXPECT_TRUE(Input::GetJoystickNames().empty());
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndTheFirstDrivesThePointer) {
    feed.TouchDown(7, {100, 200});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    // The new finger and the move of the first one are taken in the same frame. Finger 7 goes from
    // (100, 200) to (110, 190), a delta of (10, -10), and the pointer follows it, not the
    // newcomer.
    feed.TouchDown(8, {300, 300});
    feed.TouchMove(7, {110, 190});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 190, 0));
    // An ended touch stays listed for one frame so that its phase can be read. After that frame
    // finger 8 moves up to index 0, which is why touches are told apart by fingerId and not by
    // index.
    feed.TouchUp(7);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_FALSE(Input::GetMouseButton(0));  // the second finger does not take the pointer

    // Finger 8 ends in the same frame as finger 9 begins, so two touches are listed. The tap is
    // spread over two frames, Began and then Ended, because a touch has one phase per frame; a key
    // tap instead shows both edges at once.
    feed.TouchUp(8);
    feed.TouchDown(9, {5, 5});
    feed.TouchUp(9);  // a tap between two frames
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// Game components keep key codes in fields that scene files write by name.
class KeyHolder : public Behaviour {
public:
    KeyCode fire = KeyCode::None;
    std::vector<KeyCode> directions;
};
HW_REGISTER_COMPONENT(KeyHolder) {
    // These strings are the keys used in the scene file, and together with the component's name
    // they appear in load errors, as "KeyHolder.fire" does below.
    t.Field("fire", &KeyHolder::fire);
    t.Field("directions", &KeyHolder::directions);
}

TEST_F(InputTest, KeyCodeFieldsReadAndWriteByName) {
    auto dir = std::filesystem::path(Options().assetsDir);
    std::ofstream(dir / "keys.json") << R"({ "scene": "Keys", "objects": [ { "name": "Pad",
        "components": [ { "type": "KeyHolder", "fire": "JoystickButton3",
                          "directions": ["UpArrow", "W", "Mouse1"] } ] } ] })";
    // LoadSceneNow returns an empty string on success and the error text otherwise.
    ASSERT_EQ(world.LoadSceneNow((dir / "keys.json").string()), "");
    auto* holder = world.Find("Pad")->GetComponent<KeyHolder>();
    EXPECT_EQ(holder->fire, KeyCode::JoystickButton3);
    EXPECT_EQ(holder->directions,
              (std::vector<KeyCode>{KeyCode::UpArrow, KeyCode::W, KeyCode::Mouse1}));
    const TypeInfo* type = TypeRegistry::Instance().Find("KeyHolder");
    // Writing gives back the name rather than a number, so a field can be saved and read again.
    // FromName also takes the name in lower case, and yields nullopt for an unknown one.
    EXPECT_EQ(type->FindField("fire")->write(*holder), "JoystickButton3");
    EXPECT_EQ(KeyCodes::FromName("joystickbutton3"), KeyCode::JoystickButton3);
    EXPECT_EQ(KeyCodes::FromName("Nope"), std::nullopt);

    // "Trigger" is no key code, so the load must fail with a message that names the component and
    // the field.
    std::ofstream(dir / "badkeys.json") << R"({ "scene": "Keys", "objects": [ { "name": "Pad",
        "components": [ { "type": "KeyHolder", "fire": "Trigger" } ] } ] })";
    EXPECT_NE(world.LoadSceneNow((dir / "badkeys.json").string()).find("KeyHolder.fire"),
              std::string::npos);
}

// Runs a script the way the headless runner does: due lines at the start of each frame.
struct ScriptedRun : InputTest {
    Script script;
    // Parses the text and then hooks the script to the start of each frame. It has to be called
    // before the first Step, or lines due in earlier frames would run late.
    void Load(const std::string& text) {
        ASSERT_EQ(Script::ParseText(text, "test.script", script), "");
        world.AddFrameBeginHook([this] { script.RunDue(world); });
    }
};

TEST_F(ScriptedRun, AxesPointerKeysAndLookReachTheSnapshotOfTheFrameTheyAreDueIn) {
    Load(R"(
at 0.5 axis Horizontal -1
at 0.5 pointer down 640 360
at 0.6 pointer move 700 300
at 0.7 pointer up
at 0.8 axis Horizontal 0
at 0.8 key E down
at 0.9 key E up
at 1.0 look 40 90
)");
    struct Seen {
        float axis;
        bool down, held, up, key, keyDown, look;
        Vector3 pointer;
        std::string typed;
    };
    std::vector<Seen> frames;  // frames[i] is frame i + 1, at (i + 1) / 60 s
    // The last line is due at 1.0 s, which is frame 60; one more frame lets the script finish and
    // shows that the look persists.
    for (int i = 0; i < 61; ++i) {
        world.Step(1.0 / 60);
        frames.push_back({Input::GetAxisRaw("Horizontal"), Input::GetMouseButtonDown(0),
                          Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::GetKey(KeyCode::E), Input::GetKeyDown(KeyCode::E),
                          Input::hasLook(), Input::mousePosition(), Input::inputString()});
    }
    ASSERT_TRUE(script.finished());
    ASSERT_FALSE(script.failed()) << script.failure();
    // Takes the 1-based frame number, so a script time t is found at frame t * 60: 0.6 gives 36,
    // 0.7 gives 42, 0.8 gives 48 and 0.9 gives 54. The checks below look at these frames and often
    // at the one before, to catch input that arrives early.
    auto at = [&](int frame) { return frames[static_cast<size_t>(frame - 1)]; };
    EXPECT_EQ(at(29).axis, 0);
    EXPECT_FALSE(at(29).held);
    EXPECT_EQ(at(30).axis, -1);  // 30 / 60 = 0.5 s
    EXPECT_TRUE(at(30).down);
    EXPECT_EQ(at(30).pointer, Vector3(640, 360, 0));
    EXPECT_FALSE(at(31).down);
    EXPECT_TRUE(at(35).held);
    EXPECT_EQ(at(35).axis, -1);  // holds until changed
    EXPECT_EQ(at(36).pointer, Vector3(700, 300, 0));
    EXPECT_TRUE(at(42).up);
    EXPECT_FALSE(at(42).held);
    EXPECT_EQ(at(47).axis, -1);
    EXPECT_EQ(at(48).axis, 0);
    EXPECT_FALSE(at(47).key);
    EXPECT_TRUE(at(48).keyDown);
    // Typed text belongs to the frame of the key press alone, so it is empty again at 49 although
    // E is held until 54.
    EXPECT_EQ(at(48).typed, "e");
    EXPECT_EQ(at(49).typed, "");
    EXPECT_TRUE(at(53).key);
    EXPECT_FALSE(at(54).key);
    EXPECT_FALSE(at(59).look);
    EXPECT_TRUE(at(60).look);
    EXPECT_EQ(Input::lookPitch(), 40);
    EXPECT_EQ(Input::lookHeading(), 90);
}

TEST_F(ScriptedRun, GamepadsTouchesAndSensorsFromScriptWords) {
    Load(R"(
at 0.1 gamepad connect "Arcade Pad"
at 0.1 gamepad connect Second
at 0.2 gamepad axis "Arcade Pad" 1 0.8
at 0.2 gamepad button Second 3 down
at 0.3 touch down 4 100 120
at 0.3 touch down 7 900 80
at 0.4 touch move 7 910 90
at 0.5 touch up 4
at 0.6 gamepad disconnect Second
at 0.6 accelerometer 0.25 -0.5 -0.8
at 0.6 gyroscope present
at 0.7 gyroscope absent
)");
    // Steps until the world's clock reaches t. The small tolerance absorbs rounding in the summed
    // sixtieths of a second; without it a sum just under t would cost an extra frame, and phases
    // that last one frame, such as Began, would be missed.
    auto stepTo = [&](double t) {
        while (world.time().unscaledTime() < t - 1e-9) world.Step(1.0 / 60);
    };
    EXPECT_FALSE(Input::gyroSupported());  // no device says it has one
    stepTo(0.1);
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Arcade Pad", "Second"}));
    stepTo(0.2);
    // 0.8 is beyond the dead zone of 0.2, so it arrives unchanged. Script lines address a pad by
    // its name, quoted when it contains a space.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.8f);
    EXPECT_TRUE(Input::GetKey(KeyCodes::JoystickButton(3)));
    stepTo(0.3);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 120, 0));  // the first finger is the pointer
    stepTo(0.4);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(910, 90));
    stepTo(0.5);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // 31 frames make only 0.517 s, so this runs two frames past 0.5, enough for the ended touch to
    // leave the list.
    stepTo(0.52);
    ASSERT_EQ(Input::touchCount(), 1);  // the second finger stays down
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    stepTo(0.6);
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Arcade Pad"}));
    EXPECT_FALSE(Input::GetKey(KeyCodes::JoystickButton(3)));  // let go with its pad
    EXPECT_EQ(Input::acceleration(), Vector3(0.25f, -0.5f, -0.8f));
    EXPECT_TRUE(Input::gyroSupported());
    stepTo(0.7);
    EXPECT_FALSE(Input::gyroSupported());
    ASSERT_FALSE(script.failed()) << script.failure();
}

// Each line has a valid time and parses without complaint; its words are judged when it runs. The
// failure must carry both the script name with the line number and a hint at what was expected.
TEST_F(ScriptedRun, BadInputLinesFailTheRunNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"key Nope down", "unknown key"},
        {"key E sideways", "down or up"},
        {"axis Sideways 1", "unknown axis"},
        {"axis Horizontal 2", "-1 to 1"},
        {"axis Horizontal left", "-1 to 1"},
        {"pointer down 10", "pointer takes"},
        {"pointer wave", "pointer takes"},
        {"look 40", "look takes"},
        {"gamepad disconnect Nobody", "no gamepad \"Nobody\""},
        {"gamepad axis Nobody 1 0.5", "no gamepad"},
        {"gamepad wave Pad", "gamepad takes"},
        {"touch down 1 10", "touch takes"},
        {"touch down -1 10 10", "whole number"},
        {"touch up one", "whole number"},
        {"accelerometer 0 1", "X Y Z"},
        {"gyroscope maybe", "present or absent"},
    };
    for (auto [line, message] : cases) {
        // A fresh script for each row, so one row's failure cannot pass for the next one's.
        Script s;
        ASSERT_EQ(Script::ParseText(std::string("at 0 ") + line, "bad.script", s), "") << line;
        // A line at 0 is due right away, so it is run directly, with no hook and no Step.
        s.RunDue(world);
        ASSERT_TRUE(s.failed()) << line;
        EXPECT_NE(s.failure().find("bad.script:1"), std::string::npos) << s.failure();
        EXPECT_NE(s.failure().find(message), std::string::npos) << s.failure();
    }
}

}  // namespace
}  // namespace hw
