/*
 * Runs an animator on small controllers written as JSON and checks its state, fades, root motion
 * and poses after steps of exact length. The fixture gives each test the controller `kWalker` with
 * its "moving" flag raised. A test starts a state by Play or CrossFade, or lets the parameters
 * choose one, and then steps the world, which moves time, transitions and motion on. `RootTaker`
 * sits on the animator's object, records the root motion and decides whether the animator may
 * apply it.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "support/Probe.h"

namespace hw {
namespace {

// A text that does not parse fails the test with the parser's reason, and null is returned.
std::shared_ptr<AnimatorController> Controller(World& world, const char* text) {
    std::string err;
    auto c = AnimatorController::Parse(world, "test", Json::parse(text), "test", err);
    EXPECT_NE(c, nullptr) << err;
    return c;
}

// "walk" goes 1 m/s forward while turning 90 degrees a second. "lunge" does not loop and has no
// transition of its own, so it can be watched past its end. "hit" runs at speed 2, so its 0.5 s
// are over in 0.25 s, and its "exitTime" then leads back to "idle".
const char* kWalker = R"({
  "parameters": { "moving": "bool", "shot": "trigger" },
  "states": [
    { "name": "idle", "length": 2 },
    { "name": "walk", "length": 1, "velocity": [0, 0, 1], "angularVelocity": [0, 90, 0] },
    { "name": "lunge", "length": 0.5, "loop": false, "velocity": [0, 0, 2] },
    { "name": "hit", "length": 0.5, "loop": false, "speed": 2 } ],
  "transitions": [
    { "from": "idle", "to": "walk", "when": { "moving": true }, "duration": 0.2 },
    { "from": "walk", "to": "idle", "when": { "moving": false } },
    { "from": "any", "to": "hit", "when": { "shot": true } },
    { "from": "hit", "to": "idle", "exitTime": 1 } ] })";

struct AnimatorTest : ::testing::Test {
    World world{test::TestOptions()};
    GameObject& zombie = world.CreateGameObject("Zombie");
    Animator& animator = zombie.AddComponent<Animator>();
    void SetUp() override {
        // The controller goes in before the flag is set, because a new controller clears the
        // flags.
        animator.controller = Controller(world, kWalker);
        animator.SetBool("moving", true);  // keeps "walk" from falling back to "idle"
    }
};

TEST_F(AnimatorTest, ACrossFadeChangesTheCurrentStateWhenItsTimeIsUp) {
    // The fade runs in the animator's own time: 0.2 s take 4 frames at speed 1, 8 at speed 0.5 and
    // 2 at speed 2. State time is scaled alike, so the new state ends at 0.2 s in each case.
    const std::pair<float, int> cases[] = {{1, 4}, {0.5f, 8}, {2, 2}};  // speed, frames of 0.05 s
    for (auto [speed, frames] : cases) {
        // Leaves the "walk" in which the round before ended.
        animator.Play("idle");
        animator.speed = speed;
        animator.CrossFade("walk", 0.2f);
        for (int i = 1; i < frames; ++i) {
            world.Step(0.05);
            EXPECT_EQ(animator.currentState(), "idle") << speed;
            EXPECT_TRUE(animator.IsInTransition()) << speed;
            EXPECT_EQ(animator.nextState(), "walk");
            EXPECT_NEAR(animator.transitionProgress(), i / float(frames), 1e-5);
        }
        world.Step(0.05);
        EXPECT_EQ(animator.currentState(), "walk") << speed;
        EXPECT_FALSE(animator.IsInTransition());
        EXPECT_NEAR(animator.stateTime(), 0.2f, 1e-5);  // the new state ran during the fade
    }
}

TEST_F(AnimatorTest, FadesIntoTheSameStateChangeNothingAndAnInterruptedFadeGoesOn) {
    // The animator already stands in "idle", so there is nothing to fade to.
    animator.CrossFade("idle", 0.2f);
    EXPECT_FALSE(animator.IsInTransition());
    animator.CrossFade("walk", 0.2f);
    world.Step(0.05);
    animator.CrossFade("walk", 0.2f);  // already fading there: the fade is not restarted
    // 0.05 s of 0.2 s have passed; a restarted fade would read 0.
    EXPECT_NEAR(animator.transitionProgress(), 0.25f, 1e-5);
    animator.CrossFade("lunge", 0.1f);  // cut short: "walk" is now the state faded from
    EXPECT_EQ(animator.currentState(), "walk");
    EXPECT_NEAR(animator.stateTime(), 0.05f, 1e-5);
    EXPECT_EQ(animator.nextState(), "lunge");
    // A fade of length 0 drops the running one and switches at once.
    animator.CrossFade("idle", 0);
    EXPECT_EQ(animator.currentState(), "idle");
    EXPECT_FALSE(animator.IsInTransition());
}

// A restart begins the playing state again: at once (Play) or through a fade from where it
// is (CrossFade), also while a fade into it runs; a zero-length restart fade is a Play.
TEST_F(AnimatorTest, ARestartBeginsThePlayingStateAgain) {
    animator.Play("lunge");
    world.Step(0.2);
    animator.Play("lunge");
    EXPECT_NEAR(animator.stateTime(), 0.2f, 1e-5);  // without restart it plays on
    animator.Play("lunge", true);
    EXPECT_EQ(animator.currentState(), "lunge");
    EXPECT_FLOAT_EQ(animator.stateTime(), 0);

    // From here two runs of "lunge" overlap: the old one, already at 0.2 s, and the fresh one that
    // the fade leads to.
    world.Step(0.2);
    animator.CrossFade("lunge", 0.1f, true);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.nextState(), "lunge");
    world.Step(0.05);
    animator.CrossFade("lunge", 0.1f, true);  // again mid-fade: the fresh start is taken over
    EXPECT_NEAR(animator.stateTime(), 0.05f, 1e-5);
    EXPECT_NEAR(animator.transitionProgress(), 0, 1e-5);
    // Ends the second fade. The newest run is exactly 0.1 s old; the one it replaces would read
    // 0.15 s.
    world.Step(0.1);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.currentState(), "lunge");
    EXPECT_NEAR(animator.stateTime(), 0.1f, 1e-5);

    animator.CrossFade("lunge", 0, true);
    EXPECT_FLOAT_EQ(animator.stateTime(), 0);
    EXPECT_FALSE(animator.IsInTransition());
}

// Takes the root motion and keeps what it was handed.
class RootTaker : public Behaviour {
public:
    // What the callback answers: true keeps the animator from moving the transform, false lets it.
    bool take = true;
    std::vector<Vector3> moves;
    std::vector<Quaternion> turns;
    bool OnAnimatorMove() override {
        auto* a = GetComponent<Animator>();
        // Read inside the callback because the deltas belong to the frame being played.
        moves.push_back(a->deltaPosition());
        turns.push_back(a->deltaRotation());
        return take;
    }
};

TEST_F(AnimatorTest, PlaybackSpeedScalesStateTimeAndRootMotion) {
    const float speeds[] = {1, 2, 0.5f, 0};
    auto& taker = zombie.AddComponent<RootTaker>();
    animator.applyRootMotion = true;
    for (float speed : speeds) {
        // Play leaves a state that is already playing alone, so the detour through "idle" is what
        // brings "walk" back to time 0 for each speed.
        animator.Play("idle");
        animator.Play("walk");
        animator.speed = speed;
        taker.moves.clear();
        taker.turns.clear();
        world.Steps(10, 0.05);  // half a second
        // Lengths and angles are added up, whatever their direction. Half a second gives 0.5 m and
        // 45 degrees at speed 1, twice that at speed 2, and nothing at speed 0.
        float walked = 0, turned = 0;
        for (const Vector3& m : taker.moves) walked += m.magnitude();
        for (const Quaternion& q : taker.turns)
            turned += Quaternion::Angle(q, Quaternion::identity());
        EXPECT_NEAR(animator.stateTime(), 0.5f * speed, 1e-5) << speed;
        EXPECT_NEAR(walked, 0.5f * speed, 1e-4) << speed;
        EXPECT_NEAR(turned, 45 * speed, 1e-2) << speed;
    }
}

TEST_F(AnimatorTest, RootMotionReachesOnAnimatorMoveAsThisFramesDisplacement) {
    auto& taker = zombie.AddComponent<RootTaker>();
    // A yaw of 90 degrees points forward along +x, so 0.1 s of walking arrives as (0.1, 0, 0): the
    // displacement is in world space. The heading stays the same for both frames because the taker
    // keeps the turn of 9 degrees from the transform.
    zombie.transform().SetPositionAndRotation({1, 0, 1}, Quaternion::Euler(0, 90, 0));
    animator.applyRootMotion = true;
    animator.Play("walk");
    world.Steps(2, 0.1);
    ASSERT_EQ(taker.moves.size(), 2u);
    for (const Vector3& m : taker.moves) EXPECT_EQ(m, Vector3(0.1f, 0, 0));  // along its forward
    EXPECT_NEAR(Quaternion::Angle(taker.turns[0], Quaternion::identity()), 9, 1e-3);
    EXPECT_NEAR(animator.velocity().x, 1, 1e-4);
    EXPECT_EQ(zombie.transform().position(), Vector3(1, 0, 1));  // taken: the transform stays

    // Now the animator applies the frame itself: 0.1 m along x, and 9 degrees on top of 90.
    taker.take = false;
    world.Step(0.1);
    EXPECT_EQ(zombie.transform().position(), Vector3(1.1f, 0, 1));
    EXPECT_NEAR(zombie.transform().eulerAngles().y, 99, 1e-3);

    animator.applyRootMotion = false;
    world.Step(0.1);
    // Two frames taken and one declined make three; with root motion off the callback is not
    // called.
    EXPECT_EQ(taker.moves.size(), 3u);
    EXPECT_EQ(zombie.transform().position(), Vector3(1.1f, 0, 1));
}

TEST_F(AnimatorTest, RootMotionOfAStateThatDoesNotLoopEndsWithItsClip) {
    animator.applyRootMotion = true;
    animator.Play("lunge");
    world.Steps(3, 0.2);  // 0.6 s of a 0.5 s state at 2 m/s
    // The motion ends with the clip, 0.5 s * 2 m/s = 1 m, but the state's clock runs on, to 0.6 /
    // 0.5 = 1.2.
    EXPECT_NEAR(zombie.transform().position().z, 1.0f, 1e-5);
    EXPECT_NEAR(animator.normalizedTime(), 1.2f, 1e-5);
}

TEST_F(AnimatorTest, ParametersAndTriggersDriveTheTransitions) {
    EXPECT_TRUE(animator.GetBool("moving"));
    // SetUp raised "moving", so this step starts the fade to "walk", and a second one completes
    // its 0.2 s.
    world.Step(0.1);
    EXPECT_EQ(animator.nextState(), "walk");
    world.Step(0.1);
    EXPECT_EQ(animator.currentState(), "walk");
    animator.SetBool("moving", false);
    world.Step(0.1);
    EXPECT_EQ(animator.currentState(), "idle");  // no duration: at once

    animator.SetTrigger("shot");
    world.Step(0.1);
    EXPECT_EQ(animator.currentState(), "hit");
    world.Step(0.1);
    EXPECT_EQ(animator.currentState(), "hit");  // the trigger was used up
    world.Steps(2, 0.1);                        // 0.5 s at speed 2 is played out
    // The clip has run past its "exitTime" of 1, so the way back is open. "moving" is false by
    // now, which keeps the animator in "idle" afterwards.
    world.Step(0.1);
    EXPECT_EQ(animator.currentState(), "idle");
    animator.SetTrigger("shot");
    // Takes the trigger back before a step could use it.
    animator.ResetTrigger("shot");
    world.Step(0.1);
    EXPECT_EQ(animator.currentState(), "idle");
}

TEST_F(AnimatorTest, UnknownNamesAreDiagnosticsAndChangeNothing) {
    animator.Play("walk");
    world.Step();
    animator.Play("dance");
    animator.CrossFade("dance", 0.3f);
    animator.SetBool("flying", true);
    animator.SetBool("shot", true);  // a trigger, not a bool
    EXPECT_FALSE(animator.GetBool("flying"));
    EXPECT_EQ(animator.currentState(), "walk");
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(world.log().ContainsDiag("no state \"dance\""));
    EXPECT_TRUE(world.log().ContainsDiag("SetBool(\"flying\")"));
    EXPECT_TRUE(world.log().ContainsDiag("SetBool(\"shot\")"));

    // With no controller there is no state to name, so the current one reads as an empty string
    // and Play leaves a diagnostic.
    animator.controller = nullptr;
    animator.Play("walk");
    world.Step();
    EXPECT_EQ(animator.currentState(), "");
    EXPECT_TRUE(world.log().ContainsDiag("without a controller"));
}

TEST_F(AnimatorTest, StatesPoseTheirPartsAndBlendThemWhileFading) {
    world.CreateGameObject("Lid", &zombie.transform());
    // The track for "Missing" has no child to move. It must be reported without holding up the
    // tracks of the lid beside it.
    animator.controller = Controller(world, R"({
      "states": [
        { "name": "shut", "tracks": [ { "path": "Lid", "position": [[0, [0, 0, 0]]] } ] },
        { "name": "lifting", "length": 1, "loop": false,
          "tracks": [ { "path": "Lid", "position": [[0, [0, 0, 0]], [1, [0, 2, 0]]],
                        "rotation": [[0, [0, 0, 0]], [1, [-90, 0, 0]]] },
                      { "path": "Missing", "scale": [[0, [2, 2, 2]]] } ] } ] })");
    Transform& lid = *zombie.transform().Find("Lid");
    animator.Play("lifting");
    // Halfway through, the lid is 1 up and pitched by -45 degrees, which its Euler angles give as
    // 315.
    world.Step(0.5);
    EXPECT_NEAR(lid.localPosition().y, 1, 1e-5);
    EXPECT_NEAR(lid.localEulerAngles().x, 315, 1e-3);
    world.Step(1);
    EXPECT_NEAR(lid.localPosition().y, 2, 1e-5);  // held at the end
    EXPECT_TRUE(world.log().ContainsDiag("\"Missing\""));
    // Blends from the held height of 2 towards 0: after 0.1 s of 0.4 s, 2 * 0.75 = 1.5 is left.
    animator.CrossFade("shut", 0.4f);
    world.Step(0.1);
    EXPECT_NEAR(lid.localPosition().y, 1.5f, 1e-5);  // a quarter of the way
}

TEST_F(AnimatorTest, ANewControllerStartsOverInItsDefaultStateWithItsFlagsClear) {
    animator.Play("walk");
    animator.CrossFade("lunge", 1);
    world.Step();
    // Swapped in the middle of a fade. Both controllers have a "moving" parameter, so a flag
    // carried over by name would show, and the default is the second state, so that simply taking
    // the first would show too.
    animator.controller = Controller(world, R"({ "parameters": { "moving": "bool" },
        "default": "b", "states": [ { "name": "a" }, { "name": "b" } ] })");
    EXPECT_EQ(animator.currentState(), "b");
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_FALSE(animator.GetBool("moving"));
    EXPECT_EQ(animator.stateTime(), 0);
    world.Step(0.1);
    EXPECT_NEAR(animator.stateTime(), 0.1f, 1e-6);
}

TEST_F(AnimatorTest, ADisabledAnimatorAndAFrozenFrameDoNothing) {
    animator.applyRootMotion = true;
    animator.Play("walk");
    // Two ways to stand still: a disabled component while time passes, then an enabled one while
    // the time scale is 0.
    animator.SetEnabled(false);
    world.Steps(5, 0.1);
    EXPECT_EQ(animator.stateTime(), 0);
    animator.SetEnabled(true);
    world.time().SetTimeScale(0);
    world.Steps(5, 0.1);
    EXPECT_EQ(animator.stateTime(), 0);
    EXPECT_EQ(zombie.transform().position(), Vector3::zero());
}

}  // namespace
}  // namespace hw
