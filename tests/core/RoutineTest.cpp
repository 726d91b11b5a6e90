/*
 * Tests routines, the coroutines that a behaviour starts and the World resumes at set points of
 * its frames. Calling a lambda that returns Routine gives the coroutine, StartRoutine runs it to
 * its first wait and returns a handle, and stepping the world carries it on until it ends or is
 * stopped. The lambdas are kept in named locals because a coroutine reaches captures through the
 * closure object, which must therefore outlive each resume. The last tests stop routines in the
 * middle of a wait, where what the wait owns must be freed once.
 */
#include <gtest/gtest.h>

#include "platform/core/FadeLoop.h"
#include "support/Probe.h"

namespace hw {
namespace {

class Runner : public Behaviour {};

// Gives each test a fresh World with one running behaviour. The members are initialised in the
// order they are declared, so world has to stay first.
struct RoutineTest : ::testing::Test {
    World world{test::TestOptions()};
    GameObject& go = world.CreateGameObject("Runner");
    Runner& runner = go.AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    int steps = 0;
    auto routine = [&]() -> Routine {
        ++steps;
        co_await NextFrame();
        ++steps;
    };
    runner.StartRoutine(routine());
    // No frame has run yet: the code up to the first wait is executed by StartRoutine itself.
    EXPECT_EQ(steps, 1);
    world.Step();
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, NextFrameWaitsExactlyOneFrame) {
    std::vector<long> frames;
    auto routine = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            frames.push_back(world.frameCount());
            co_await NextFrame();
        }
    };
    world.Step();
    runner.StartRoutine(routine());
    world.Steps(5);
    // The routine starts after frame 1 and notes that number at once, then 2 and 3 after one frame
    // each. Its third wait ends in frame 4, where the loop is over and nothing more is noted.
    EXPECT_EQ(frames, (std::vector<long>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitResumesInTheFirstFrameAtOrPastItsEnd) {
    struct Case {
        double seconds;
        float timeScale;
        long expectedFrame;  // at 60 frames per second
    };
    // Scaled time: 1 s at scale 0.5 needs 2 s of frames; 0 s still waits one frame.
    for (Case c : {Case{1.0, 1.0f, 60}, Case{0.5, 0.5f, 60}, Case{0.0, 1.0f, 1},
                   Case{0.01, 1.0f, 1}, Case{1.0 / 60, 1.0f, 1}}) {
        World w(test::TestOptions());
        auto& r = w.CreateGameObject("R").AddComponent<Runner>();
        w.time().SetTimeScale(c.timeScale);
        long resumed = -1;
        double seconds = c.seconds;
        auto routine = [&]() -> Routine {
            co_await Wait(seconds);
            resumed = w.frameCount();
        };
        r.StartRoutine(routine());
        w.Steps(200);
        EXPECT_EQ(resumed, c.expectedFrame) << c.seconds << " s at scale " << c.timeScale;
    }
}

// Waits of every kind that end in the same frame resume in the order their routines
// started, however each is kept while it waits; a stopped one never resumes.
TEST_F(RoutineTest, RoutinesDueTogetherResumeInTheOrderTheyStarted) {
    std::vector<std::string> log;
    auto note = [&](const char* name) {
        // Only frame 6 is logged, so a routine that resumes too early or too late is missing from
        // the list.
        if (world.frameCount() == 6) log.push_back(name);
    };
    auto waitOnce = [&](const char* name, double seconds) -> Routine {
        co_await Wait(seconds);
        note(name);
    };
    auto untilFrame = [&](const char* name) -> Routine {
        co_await Until([&] { return world.frameCount() >= 6; });
        note(name);
    };
    auto everyFrame = [&](const char* name) -> Routine {
        while (world.frameCount() < 6) co_await NextFrame();
        note(name);
    };
    // Each wait of 0.05 s takes three frames, so this one passes frame 3 and is due in frame 6
    // with the others.
    auto twoWaits = [&](const char* name) -> Routine {
        co_await Wait(0.05);
        co_await Wait(0.05);
        note(name);
    };
    // The two equal waits of 0.1 s, six frames, are started first and last with other kinds
    // between them. Resuming one kind after another, or sorting by due time alone, would not give
    // the order expected below.
    runner.StartRoutine(waitOnce("first wait", 0.1));
    runner.StartRoutine(untilFrame("until"));
    RoutineHandle stopped = runner.StartRoutine(waitOnce("stopped", 0.1));
    runner.StartRoutine(everyFrame("next frames"));
    runner.StartRoutine(twoWaits("two waits"));
    runner.StartRoutine(waitOnce("same wait", 0.1));
    world.Steps(2);
    // Stopped after frame 2, well before its wait would end in frame 6.
    runner.StopRoutine(stopped);
    world.Steps(8);
    EXPECT_EQ(log, (std::vector<std::string>{"first wait", "until", "next frames", "two waits",
                                             "same wait"}));
}

TEST_F(RoutineTest, TinyTimeScaleStretchesAWait) {
    world.time().SetTimeScale(0.00001f);
    double resumedAt = -1;
    auto routine = [&]() -> Routine {
        // At this scale the wait needs 0.000007 / 0.00001 = 0.7 s of unscaled time, which is 42
        // frames. The 60 steps cover that, and the check allows one frame of rounding.
        co_await Wait(0.000007);
        resumedAt = world.time().unscaledTime();
    };
    runner.StartRoutine(routine());
    world.Steps(60);
    EXPECT_NEAR(resumedAt, 0.7, 1.0 / 60 + 1e-6);
}

// Deactivating a subtree stops the routines of the behaviours inside it, those of its
// children included, and leaves every other routine running.
TEST_F(RoutineTest, DeactivationStopsOnlyTheSubtreesRoutines) {
    World w(test::TestOptions());
    GameObject& room = w.CreateGameObject("Room");
    GameObject& lamp = w.CreateGameObject("Lamp", &room.transform());
    GameObject& hall = w.CreateGameObject("Hall");
    auto forever = []() -> Routine {
        while (true) co_await NextFrame();
    };
    RoutineHandle inRoom = room.AddComponent<Runner>().StartRoutine(forever());
    RoutineHandle inLamp = lamp.AddComponent<Runner>().StartRoutine(forever());
    auto& hallRunner = hall.AddComponent<Runner>();
    RoutineHandle inHall = hallRunner.StartRoutine(forever());
    RoutineHandle inHallToo = hallRunner.StartRoutine(forever());
    w.Steps(2);
    // Lamp is switched off before its parent, to show that stopping goes down the tree and not up.
    lamp.SetActive(false);
    EXPECT_TRUE(inRoom.running());
    EXPECT_FALSE(inLamp.running());
    room.SetActive(false);
    EXPECT_FALSE(inRoom.running());
    EXPECT_TRUE(inHall.running());
    EXPECT_TRUE(inHallToo.running());
    // Both routines left belong to Hall; the stopped ones no longer count.
    EXPECT_EQ(w.routines().runningCount(), 2u);
    hallRunner.StopRoutine(inHall);
    EXPECT_TRUE(inHallToo.running()) << "a stop by handle takes that routine only";
    w.Destroy(hall);
    // Destroying waits for the end of the frame, so the routine is gone only after this step.
    w.Step();
    EXPECT_FALSE(inHallToo.running());
    EXPECT_EQ(w.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    for (bool destroy : {false, true}) {
        World w(test::TestOptions());
        GameObject& g = w.CreateGameObject("G");
        auto& r = g.AddComponent<Runner>();
        int ticks = 0;
        auto routine = [&]() -> Routine {
            while (true) {
                ++ticks;
                co_await NextFrame();
            }
        };
        RoutineHandle h = r.StartRoutine(routine());
        w.Steps(2);
        // One tick inside StartRoutine and one for each of the two frames.
        EXPECT_EQ(ticks, 3);
        if (destroy)
            w.Destroy(g);
        else
            g.SetActive(false);
        w.Steps(3);
        // Deactivating stops the routine at once and leaves 3 ticks. A destroy takes effect at the
        // end of the next frame, in which the routine may still run, so a fourth tick is allowed.
        EXPECT_LE(ticks, 4) << (destroy ? "destroy" : "deactivate");
        EXPECT_FALSE(h.running());
        if (!destroy) {
            g.SetActive(true);  // reactivating does not bring it back
            w.Steps(2);
            EXPECT_EQ(ticks, 3);
        }
    }
}

TEST_F(RoutineTest, RunsOnTheBehaviourItWasStartedOn) {
    // Code of one behaviour started on another stops with the other's object.
    GameObject& other = world.CreateGameObject("Other");
    auto& host = other.AddComponent<Runner>();
    int ticks = 0;
    auto routineOfRunner = [&]() -> Routine {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    };
    host.StartRoutine(routineOfRunner());
    go.SetActive(false);  // the code's own object: no effect
    world.Steps(2);
    // Switching off go had no effect: one tick at the start and two from the frames, as if nothing
    // had happened.
    EXPECT_EQ(ticks, 3);
    other.SetActive(false);
    world.Steps(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, HandlesStopAndWaitFor) {
    int a = 0, b = 0;
    auto slow = [&]() -> Routine {
        co_await Wait(0.5);
        a = 1;
    };
    RoutineHandle empty;
    runner.StopRoutine(empty);  // an empty handle is harmless
    RoutineHandle h = runner.StartRoutine(slow());
    // The handle is captured by value, so the waiter keeps its own copy to wait on.
    auto waiter = [&, h]() -> Routine {
        co_await WaitFor(h);
        // Reads a after slow has ended and so gives 2; resuming too early would give 1.
        b = a + 1;
    };
    runner.StartRoutine(waiter());
    // slow needs 0.5 s, which is 30 frames, so 40 leave room for it and the waiter.
    world.Steps(40);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(h.running());
    runner.StopRoutine(h);  // stopping an ended one does nothing

    RoutineHandle h2 = runner.StartRoutine(slow());
    // Clears the result of the first run; the second must not set it again once it is stopped.
    a = 0;
    runner.StopRoutine(h2);
    world.Steps(40);
    EXPECT_EQ(a, 0);
}

TEST_F(RoutineTest, InlineRoutinesShareTheOuterOne) {
    std::vector<long> log;
    auto inner = [&]() -> Routine {
        log.push_back(world.frameCount());
        co_await NextFrame();
        log.push_back(world.frameCount());
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        log.push_back(100 + world.frameCount());
    };
    RoutineHandle h = runner.StartRoutine(outer());
    world.Steps(3);
    // The inner routine runs at once in frame 0 and ends in frame 1. The outer one goes on in that
    // same frame, giving 101: handing over in either direction costs no extra frame.
    EXPECT_EQ(log, (std::vector<long>{0, 1, 101}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameResumeAtTheirPoints) {
    std::vector<std::string> order;
    class Stepper : public Behaviour {
    public:
        // Has no value until the test sets it, which must happen before the first step because
        // LateUpdate writes through it.
        std::vector<std::string>* order;
        void FixedUpdate() override { order->push_back("fixed"); }
        void LateUpdate() override { order->push_back("late"); }
    };
    auto& s = go.AddComponent<Stepper>();
    s.order = &order;
    auto routine = [&]() -> Routine {
        co_await FixedStep();
        order.push_back("after fixed");
        co_await EndOfFrame();
        order.push_back("end of frame");
    };
    // A step of no length lets the behaviour start without any fixed step. It leaves the first
    // "late" in the list.
    world.Step(0.0);  // Start
    runner.StartRoutine(routine());
    world.Step(0.02);
    // The routine resumes after FixedUpdate and before LateUpdate, then again after LateUpdate,
    // all within the one frame of 0.02 s.
    EXPECT_EQ(order,
              (std::vector<std::string>{"late", "fixed", "after fixed", "late", "end of frame"}));
}

TEST_F(RoutineTest, UntilWaitsForItsCondition) {
    bool open = false;
    bool passed = false;
    auto routine = [&]() -> Routine {
        co_await Until([&] { return open; });
        passed = true;
    };
    runner.StartRoutine(routine());
    world.Steps(3);
    EXPECT_FALSE(passed);
    // Set between two frames; the condition is looked at again in the next one, and the routine
    // goes on there.
    open = true;
    world.Step();
    EXPECT_TRUE(passed);
}

// The values stop short of 1, so code that needs the end value has to set it itself after the
// loop.
TEST_F(RoutineTest, FadeLoopNeverWritesTheEndValue) {
    std::vector<float> written;
    auto routine = [&]() -> Routine {
        co_await FadeLoop(0.1f, [&](float t) { written.push_back(t); });
    };
    RoutineHandle h = runner.StartRoutine(routine());
    world.Steps(20);
    EXPECT_FALSE(h.running());
    ASSERT_FALSE(written.empty());
    // The first write comes from inside StartRoutine, at t = 0. The sixth frame would reach 1 and
    // ends the loop without writing.
    EXPECT_EQ(written.front(), 0.0f);
    for (float t : written) EXPECT_LT(t, 1.0f);
    EXPECT_EQ(written.size(), 6u);  // 0, 1/6 ... 5/6 at 60 fps over 0.1 s

    written.clear();
    world.time().SetTimeScale(0.0f);  // a frozen game holds the fade
    runner.StartRoutine(routine());
    world.Steps(10);
    // One write from the start call and one from each of the ten frames. Scaled time stands still,
    // so t stays 0 and the fade does not end.
    EXPECT_EQ(written.size(), 11u);
    EXPECT_EQ(written.back(), 0.0f);
}

TEST_F(RoutineTest, FadeValueWritesEachStepBetweenItsEndsButNeverTheLast) {
    std::vector<float> written;
    // The value is 3 - 6t: at t = 1/6 it is 2 and at 5/6 it is -2. The target of -3 is not
    // written.
    runner.StartRoutine(FadeValue(3.0f, -3.0f, 0.1f, [&](float v) { written.push_back(v); }));
    world.Steps(20);
    const std::vector<float> expected = {3, 2, 1, 0, -1, -2};  // t = 0, 1/6 ... 5/6
    // Stops the test on a wrong count, since the loop below indexes written by the length of
    // expected.
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(written[i], expected[i], 1e-4f) << i;
}

TEST_F(RoutineTest, FadeLoopWithNoDurationEndsAfterOneWrite) {
    int writes = 0;
    auto routine = [&]() -> Routine { co_await FadeLoop(0.0f, [&](float) { ++writes; }); };
    RoutineHandle h = runner.StartRoutine(routine());
    world.Steps(2);
    // Even a fade of no length writes once before it ends.
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(h.running());
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

// Stopping a routine while it waits inside an awaited expression must free what the
// expression's temporaries own exactly once (GCC 12 runs their destructors twice there).
// Awaited where it is written, Until takes only a closure that owns nothing: GCC 12 frees a
// closure with its own copies twice when the routine is stopped there. Such a closure is
// awaited from a local instead.
template <class T>
concept AwaitableInPlace = requires(T&& t) {
    std::forward<T>(t).operator co_await();
};

TEST(RoutineStop, UntilTakesAClosureWithCopiesOnlyFromALocal) {
    int shared = 0;
    // The first two closures hold a reference and an int, which need no destructor. The next two
    // hold a shared_ptr and a string, which do, and so does a std::function.
    auto byReference = [&shared] { return shared == 1; };
    auto byValue = [count = 3] { return count == 1; };
    auto withCopies = [p = std::make_shared<int>(1)] { return *p == 2; };
    auto withString = [s = std::string(64, 'x')] { return s.empty(); };
    static_assert(AwaitableInPlace<Until<decltype(byReference)>>);
    static_assert(AwaitableInPlace<Until<decltype(byValue)>>);
    static_assert(!AwaitableInPlace<Until<decltype(withCopies)>>, "the unsafe form compiles");
    static_assert(!AwaitableInPlace<Until<decltype(withString)>>, "the unsafe form compiles");
    static_assert(!AwaitableInPlace<Until<std::function<bool()>>>, "the unsafe form compiles");
    // The same types are accepted as named objects: the local owns the closure, and the await only
    // refers to it.
    static_assert(AwaitableInPlace<Until<decltype(withCopies)>&>);
    static_assert(AwaitableInPlace<Until<std::function<bool()>>&>);

    // The local form waits on its own copies and ends when they say so.
    World world(test::TestOptions());
    struct Host : Behaviour {};
    auto& host = world.CreateGameObject("Host").AddComponent<Host>();
    auto flag = std::make_shared<bool>(false);
    bool done = false;
    // Captures nothing and takes its data as parameters, which are kept in the coroutine's own
    // frame. The flag is copied there, while out refers to a variable of the test.
    auto routine = [](std::shared_ptr<bool> f, bool& out) -> Routine {
        Until set([f] { return *f; });
        co_await set;
        out = true;
    };
    RoutineHandle h = host.StartRoutine(routine(flag, done));
    world.Steps(2);
    EXPECT_FALSE(done);
    *flag = true;
    world.Steps(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(h.running());
    // While the routine waits, its parameter and the closure inside set share the flag as well. A
    // count of 1 shows that both were released when it ended, even though the handle still exists.
    EXPECT_EQ(flag.use_count(), 1) << "the routine's copy is gone with it";
}

TEST(RoutineStop, WhileWaitingInsideAwaitedTemporaries) {
    // Each routine waits on something that cannot end within the three frames it is given: a long
    // fade or wait, a condition that stays false, or a routine that runs forever.
    struct Case {
        const char* what;
        std::function<Routine(Behaviour&, RoutineHandle other)> make;
    };
    const Case cases[] = {
        {"inline fade",
         [](Behaviour&, RoutineHandle) -> Routine {
             std::string label = "a long enough label to live on the heap, not inline";
             int a = 0, b = 0, c = 0;  // a closure too big for std::function's own buffer
             co_await FadeLoop(10.0f,
                               [&](float t) { a = b = c = static_cast<int>(t) + label.empty(); });
         }},
        {"inline routine with a string argument",
         [](Behaviour&, RoutineHandle) -> Routine {
             // inner lives in the outer routine's frame, while its string argument is a temporary
             // of the await expression. 64 characters do not fit the usual inline buffer, so the
             // string owns heap memory.
             auto inner = [](std::string s) -> Routine {
                 co_await Wait(5.0);
                 (void)s;
             };
             co_await inner(std::string(64, 'x'));
         }},
        {"until",
         [](Behaviour&, RoutineHandle) -> Routine {
             auto big = std::make_shared<int>(1);
             // The closure holds only a reference to big, which lives in the routine's frame and
             // is destroyed after the temporary.
             co_await Until([&big] { return *big == 2; });
         }},
        {"until with its own copies, built before the wait",
         [](Behaviour&, RoutineHandle) -> Routine {
             auto big = std::make_shared<int>(1);
             // The closure owns a share of big and is therefore kept in a local, which the stop
             // destroys along with the frame.
             Until wait([big] { return *big == 2; });
             co_await wait;
         }},
        {"wait for", [](Behaviour&, RoutineHandle other) -> Routine { co_await WaitFor(other); }},
    };
    for (const Case& c : cases) {
        World world(test::TestOptions());
        struct Host : Behaviour {};
        auto& host = world.CreateGameObject("Host").AddComponent<Host>();
        auto forever = []() -> Routine {
            while (true) co_await NextFrame();
        };
        // Never ends by itself, so the case that waits for it is still waiting when everything is
        // stopped.
        RoutineHandle other = host.StartRoutine(forever());
        RoutineHandle h = host.StartRoutine(c.make(host, other));
        world.Steps(3);
        // The routine must still be inside its wait, or the stop below would not test anything.
        EXPECT_TRUE(h.running()) << c.what;
        // Takes the routine called other down as well, since it runs on the same host.
        host.StopAllRoutines();
        EXPECT_FALSE(h.running()) << c.what;
        // Gives a routine that was left in some queue the chance to be resumed, which would then
        // touch a frame already freed.
        world.Steps(2);
    }
}

}  // namespace
}  // namespace hw
