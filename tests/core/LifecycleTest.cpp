/*
 * Exercises the frame loop of a World: when callbacks reach components, when destroyed things
 * vanish, what the searches return, and how scaled time feeds delays and fixed steps. The callback
 * tests attach Probe components, which write lines such as A.Awake into the journal that the
 * shared pointer Probe::sink names, and compare that journal after stepping the world by hand. The
 * sink has to be set before a component is added, because the first lines are written inside
 * AddComponent. Each journal is declared ahead of its World, so it is still alive while that World
 * is torn down.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/TypeRegistry.h"
#include "support/Probe.h"

namespace hw {
namespace {

using test::Probe;
using Journal = std::vector<std::string>;

class Early : public Probe {};
class Late : public Probe {};
// The two orders lie on either side of a plain Probe, which has no order set here: objects created
// as L, P, E run as E, P, L.
HW_REGISTER_COMPONENT(Early) {
    t.ExecutionOrder(-10);
}
HW_REGISTER_COMPONENT(Late) {
    t.ExecutionOrder(10);
}

// The sink is set first because AddComponent on an active object writes Awake and OnEnable before
// it returns. The returned reference must not be used once the component is destroyed; tests that
// look past that point take a Ref instead.
Probe& AddProbe(GameObject& go, Journal& j) {
    Probe::sink = &j;
    return go.AddComponent<Probe>();
}

TEST(Lifecycle, AwakeAndEnableAtOnceStartBeforeTheFirstUpdate) {
    test::ProbeJournal j;
    Probe::sink = &j;
    World world(test::TestOptions());
    GameObject& a = world.CreateGameObject("A");
    AddProbe(a, j);
    // Compared before any step, so both lines must have come from inside AddComponent.
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable"}));
    world.Steps(2);
    // Two frames give one Start and two Updates: Start comes once, in the first frame, ahead of
    // that frame's Update.
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
}

TEST(Lifecycle, StartAndUpdateFollowExecutionOrderThenCreationOrder) {
    test::ProbeJournal j;
    Probe::sink = &j;
    World world(test::TestOptions());
    world.CreateGameObject("L").AddComponent<Late>();
    world.CreateGameObject("P").AddComponent<Probe>();
    world.CreateGameObject("E").AddComponent<Early>();
    // Drops the lines written while the objects were created, so that only the frame's own order
    // is compared.
    j.clear();
    world.Step();
    // All three Starts come before the first Update; a behaviour is not started and updated in one
    // go while others still wait for their Start.
    EXPECT_EQ(j, (Journal{"E.Start", "P.Start", "L.Start", "E.Update", "P.Update", "L.Update"}));
}

TEST(Lifecycle, DisabledBehaviourStartsWhenFirstEnabled) {
    test::ProbeJournal j;
    Probe::sink = &j;
    World world(test::TestOptions());
    GameObject& a = world.CreateGameObject("A");
    Probe& p = AddProbe(a, j);
    // Disabled before the first step, so Start is still owed. The two frames that follow must
    // neither run it nor forget it.
    p.SetEnabled(false);
    world.Steps(2);
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    j.clear();
    p.SetEnabled(true);
    world.Step();
    EXPECT_EQ(j, (Journal{"A.OnEnable", "A.Start", "A.Update"}));
}

TEST(Lifecycle, DeactivationIsImmediateAndReachesChildren) {
    test::ProbeJournal j;
    Probe::sink = &j;
    World world(test::TestOptions());
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& child = world.CreateGameObject("Child", &parent.transform());
    // Only the child carries a Probe, so every line in the journal tells what reached it through
    // its parent.
    AddProbe(child, j);
    world.Step();
    j.clear();
    parent.SetActive(false);
    // activeInHierarchy takes the parents into account, while activeSelf keeps the child's own
    // flag. That flag is what lets the child come back when the parent does.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // No step lies between SetActive and this check, so OnDisable was sent within the call.
    EXPECT_EQ(j, (Journal{"Child.OnDisable"}));
    world.Step();
    EXPECT_EQ(j.size(), 1u);  // no Update while inactive
    parent.SetActive(true);
    EXPECT_EQ(j.back(), "Child.OnEnable");
}

TEST(Lifecycle, AwakeWaitsForFirstActivation) {
    test::ProbeJournal j;
    Probe::sink = &j;
    World world(test::TestOptions());
    GameObject& a = world.CreateGameObject("A");
    // The object has to be inactive before the component is added; otherwise Awake would already
    // have run inside AddComponent.
    a.SetActive(false);
    AddProbe(a, j);
    EXPECT_TRUE(j.empty());
    a.SetActive(true);
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    test::ProbeJournal j;
    Probe::sink = &j;
    World world(test::TestOptions());
    GameObject& a = world.CreateGameObject("A");
    GameObject& child = world.CreateGameObject("Child", &a.transform());
    Probe& p = AddProbe(a, j);
    // One Ref for each thing that must go: the object, its child and its component. A Ref turns
    // false once its target is destroyed, where a plain reference would dangle.
    Ref<GameObject> refA(a), refChild(child);
    Ref<Probe> refP(p);
    // Destroys its victim from within a frame and notes whether the Ref still held right after the
    // call.
    class Destroyer : public Behaviour {
    public:
        GameObject* victim = nullptr;
        bool sawAlive = false;
        Ref<GameObject> ref;
        void Update() override {
            // The first step runs with no victim, so the destroy falls in a later frame, after D
            // has started.
            if (!victim) return;
            world().Destroy(*victim);
            sawAlive = static_cast<bool>(ref);  // still there for the rest of the frame
            // Cleared because the object is gone after this frame, and the next Update would
            // otherwise use a dangling pointer.
            victim = nullptr;
        }
    };
    auto& d = world.CreateGameObject("D").AddComponent<Destroyer>();
    world.Step();
    d.victim = &a;
    d.ref = refA;
    world.Step();
    EXPECT_TRUE(d.sawAlive);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refP);
    EXPECT_EQ(j.back(), "A.OnDestroy");
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_EQ(world.Find("Child"), nullptr);
}

TEST(Lifecycle, DelayedDestroyCountsScaledTimeAndOutlivesItsCaller) {
    struct Case {
        const char* what;
        float timeScale;
        double seconds;
        int framesAlive;  // frames at 1/60 s after which the object still exists
    };
    // Half a second is 30 frames of 1/60 s, and the object goes in the 30th, which leaves 29. At
    // half speed each frame adds only 1/120 s of scaled time, so it takes 60 frames and leaves 59.
    // Without a delay the first step already removes it.
    const Case cases[] = {
        {"half a second", 1, 0.5, 29},
        {"at half speed", 0.5f, 0.5, 59},
        {"no delay: the end of this frame", 1, 0, 0},
    };
    for (const Case& c : cases) {
        World world(test::TestOptions());
        world.time().SetTimeScale(c.timeScale);
        GameObject& target = world.CreateGameObject("Target");
        GameObject& caller = world.CreateGameObject("Caller");
        world.Step();
        world.Destroy(target, c.seconds);
        world.Destroy(caller);  // the caller goes first; the timer is the World's
        Ref<GameObject> ref = &target;
        int frames = 0;
        // The limit of 200 ends the loop if the object is never destroyed; the count then differs
        // from the expected one instead of the test hanging.
        while (ref && frames < 200) {
            world.Step();
            // Counted after the step, so the frame in which the object disappears is left out.
            if (ref) ++frames;
        }
        EXPECT_EQ(frames, c.framesAlive) << c.what;
    }

    // A component on its own, and a target destroyed before its time: no second destroy.
    World world(test::TestOptions());
    class Part : public Behaviour {};
    GameObject& holder = world.CreateGameObject("Holder");
    auto& part = holder.AddComponent<Part>();
    Ref<Part> partRef = &part;
    // 0.1 s is six frames of 1/60 s: the part must outlast the five steps below and go in the
    // sixth.
    world.Destroy(part, 0.1);
    GameObject& doomed = world.CreateGameObject("Doomed");
    Ref<GameObject> doomedRef = &doomed;
    world.Destroy(doomed, 0.1);
    // The plain destroy overtakes the delayed one, so Doomed goes in the first of the five steps
    // while its timer is still pending.
    world.Destroy(doomed);
    world.Steps(5);
    EXPECT_TRUE(partRef) << "not yet";
    EXPECT_FALSE(doomedRef);
    // This frame reaches 0.1 s, when the timer for Doomed also runs out. Its target is long gone
    // by then, and that must not lead to a second destroy.
    world.Steps(1);
    EXPECT_FALSE(partRef);
    EXPECT_NE(world.Find("Holder"), nullptr) << "the object stays";
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
    test::ProbeJournal j;
    Probe::sink = &j;
    World world(test::TestOptions());
    GameObject& a = world.CreateGameObject("A");
    Probe& p = AddProbe(a, j);
    Ref<Probe> ref(p);
    world.Destroy(p);
    // Destroying a component is deferred just as for an object, so a step is needed before the Ref
    // can be checked.
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(a.GetComponent<Probe>(), nullptr);
    EXPECT_NE(world.Find("A"), nullptr);
}

TEST(Lifecycle, FindingFollowsHierarchyOrderAndActiveState) {
    Probe::sink = nullptr;
    World world(test::TestOptions());
    GameObject& root = world.CreateGameObject("Root");
    GameObject& first = world.CreateGameObject("Item", &root.transform());
    GameObject& second = world.CreateGameObject("Item", &root.transform());
    first.SetTag("Loot");
    second.SetTag("Loot");
    // Two objects share this name; the one earlier in the hierarchy is the answer.
    EXPECT_EQ(world.Find("Item"), &first);
    EXPECT_EQ(world.Find("Root/Item"), &first);
    EXPECT_EQ(world.FindAllWithTag("Loot"), (std::vector<GameObject*>{&first, &second}));
    // From here on the world's searches must skip the first item, both by name and by tag.
    first.SetActive(false);
    EXPECT_EQ(world.Find("Item"), &second);
    EXPECT_EQ(world.FindWithTag("Loot"), &second);
    EXPECT_EQ(root.transform().Find("Item"), &first.transform());  // direct paths see all

    auto& p1 = first.AddComponent<Probe>();
    auto& p2 = second.AddComponent<Probe>();
    // Inactive objects are passed over unless the argument is true. The first item is off, so the
    // plain search gives p2 and the full one p1.
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &p2);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &p1);
    // The search upwards begins at the object itself: the result is its own Transform, not that of
    // Root.
    EXPECT_EQ(second.GetComponentInParent<Transform>(), &second.transform());
    // Two probes exist, but the one on the inactive item is not counted.
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
}

// Searches asked again after a change must see it, though they keep their answers between.
TEST(Lifecycle, RepeatedFindingSeesEveryChangeOfTheHierarchy) {
    struct Case {
        const char* change;
        // Makes one change to the world after both searches have been asked once. A change that
        // destroys something must also step the world, as the destroy only takes effect at the end
        // of a frame.
        std::function<void(World&, GameObject& root, GameObject& a, GameObject& b)> apply;
        const char* tagged;  // what FindWithTag("Loot") finds after it
        const char* probed;  // the object of FindObjectOfType<Probe>()
    };
    const std::vector<Case> cases = {
        {"nothing", [](World&, GameObject&, GameObject&, GameObject&) {}, "A", "A"},
        {"A switched off",
         [](World&, GameObject&, GameObject& a, GameObject&) { a.SetActive(false); }, "B", "B"},
        {"A's tag changed",
         [](World&, GameObject&, GameObject& a, GameObject&) { a.SetTag("Untagged"); }, "B", "A"},
        {"A destroyed",
         [](World& w, GameObject&, GameObject& a, GameObject&) {
             w.Destroy(a);
             w.Step();
         },
         "B", "B"},
        {"A's probe destroyed",
         [](World& w, GameObject&, GameObject& a, GameObject&) {
             w.Destroy(*a.GetComponent<Probe>());
             w.Step();
         },
         "A", "B"},
        {"a probe and the tag on the root",
         [](World&, GameObject& root, GameObject&, GameObject&) {
             // Root comes before its children in hierarchy order, so it takes over as the first
             // match for both searches.
             root.AddComponent<Probe>();
             root.SetTag("Loot");
         },
         "Root", "Root"},
        {"A moved under a switched-off object",
         [](World& w, GameObject&, GameObject& a, GameObject&) {
             GameObject& off = w.CreateGameObject("Off");
             // A keeps its own active flag when it is moved; it drops out of the searches only
             // because its new parent is off.
             off.SetActive(false);
             a.transform().SetParent(&off.transform(), false);
         },
         "B", "B"},
    };
    Probe::sink = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        World world(test::TestOptions());
        GameObject& root = world.CreateGameObject("Root");
        GameObject& a = world.CreateGameObject("A", &root.transform());
        GameObject& b = world.CreateGameObject("B", &root.transform());
        for (GameObject* g : {&a, &b}) {
            g->SetTag("Loot");
            g->AddComponent<Probe>();
        }
        // These first searches matter beyond their checks: they give the world an answer to keep,
        // which the searches after the change would wrongly repeat if it were not renewed.
        ASSERT_EQ(world.FindWithTag("Loot"), &a);
        ASSERT_EQ(world.FindObjectOfType<Probe>(), a.GetComponent<Probe>());
        c.apply(world, root, a, b);
        GameObject* tagged = world.FindWithTag("Loot");
        Probe* probe = world.FindObjectOfType<Probe>();
        // A search without a match gives null, so the name is read only from a real result.
        EXPECT_EQ(tagged ? tagged->name() : "none", c.tagged);
        EXPECT_EQ(probe ? probe->gameObject().name() : "none", c.probed);
    }
}

// A behaviour added by another's Start, while a disabled one waits to start, starts in the
// next frame; the waiting one starts once enabled, however many frames later.
TEST(Lifecycle, StartsComeForBehavioursAddedOrEnabledWhileOthersWait) {
    test::ProbeJournal j;
    Probe::sink = &j;
    World world(test::TestOptions());
    Probe& waiting = AddProbe(world.CreateGameObject("W"), j);
    waiting.SetEnabled(false);
    class Adder : public Behaviour {
    public:
        // Runs during the first frame's Starts, so N is created while that frame is already under
        // way.
        void Start() override { world().CreateGameObject("N").AddComponent<Probe>(); }
    };
    world.CreateGameObject("S").AddComponent<Adder>();
    world.Step();
    // Cleared after the frame in which N was created. Had N started in that frame, its Start line
    // would be lost here and the comparison below would fail.
    j.clear();
    world.Step();
    EXPECT_EQ(j, (Journal{"N.Start", "N.Update"}));
    world.Steps(5);
    j.clear();
    waiting.SetEnabled(true);
    world.Step();
    // OnEnable is written inside SetEnabled, the rest by the step. W then updates before N because
    // it was created earlier, although it started many frames later.
    EXPECT_EQ(j, (Journal{"W.OnEnable", "W.Start", "W.Update", "N.Update"}));
}

TEST(Lifecycle, TimeAdvancesScaledAndUnscaled) {
    World world(test::TestOptions());
    world.time().SetTimeScale(0.5f);
    // 60 frames of 1/60 s make 1 s of unscaled time and, at scale 0.5, half a second of scaled
    // time.
    world.Steps(60);
    EXPECT_NEAR(world.time().unscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(world.time().time(), 0.5, 1e-6);
    EXPECT_NEAR(world.time().deltaTime(), 0.5f / 60, 1e-7);
    EXPECT_EQ(world.frameCount(), 60);

    class Counter : public Behaviour {
    public:
        int fixed = 0;
        float fixedDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            // Inside FixedUpdate deltaTime gives the length of the fixed step, not that of the
            // frame around it.
            fixedDelta = Time::deltaTime();
        }
    };
    World w2(test::TestOptions());
    auto& c = w2.CreateGameObject("C").AddComponent<Counter>();
    w2.Step();
    // With the step before, 61 frames have passed, about 1.017 s. That is past the 50th fixed step
    // at 1.00 s and short of the 51st at 1.02 s, so rounding cannot tip the count.
    w2.Steps(60);  // 1 s at scale 1: 50 steps of 0.02
    EXPECT_EQ(c.fixed, 50);
    EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);
    w2.Step(2.0);  // a long frame runs at most 0.333 s of steps
    // 0.333 / 0.02 is 16.65, so 16 whole steps run and the count goes from 50 to 66.
    EXPECT_EQ(c.fixed, 66);
}

// Several fixed steps in one frame each see their own time: the end of that step.
TEST(Lifecycle, FixedStepsSeeTheirOwnTime) {
    // Records the time seen in FixedUpdate, in a routine that waits for fixed steps, and in
    // Update, so that the three can be compared.
    class Stepper : public Behaviour {
    public:
        std::vector<double> fixedTimes, routineTimes;
        std::vector<float> fixedDeltas;
        double updateTime = 0;
        void FixedUpdate() override {
            fixedTimes.push_back(Time::time());
            fixedDeltas.push_back(Time::deltaTime());
        }
        void Update() override { updateTime = Time::time(); }
        Routine AfterSteps() {
            while (true) {
                co_await FixedStep();
                routineTimes.push_back(Time::time());
            }
        }
    };
    struct Case {
        const char* what;
        float timeScale;
        std::vector<double> frames;  // unscaled frame lengths
        std::vector<double> steps;   // the fixed steps' times, in order
    };
    // A frame of 0.07 s holds three steps and leaves 0.01 s; the next 0.03 s brings the total to
    // 0.10 s and adds the steps at 0.08 and 0.10. At scale 0.5 a frame of 0.1 s counts as 0.05 s,
    // so the first frame has two steps and the second three.
    const Case cases[] = {
        {"three steps in one frame", 1, {0.07}, {0.02, 0.04, 0.06}},
        {"the rest carries over", 1, {0.07, 0.03}, {0.02, 0.04, 0.06, 0.08, 0.10}},
        {"scaled time", 0.5f, {0.1, 0.1}, {0.02, 0.04, 0.06, 0.08, 0.10}},
        {"no step yet", 1, {0.01}, {}},
    };
    for (const Case& c : cases) {
        World world(test::TestOptions());
        auto& s = world.CreateGameObject("S").AddComponent<Stepper>();
        // Started before the first frame, so the routine is already waiting when the first fixed
        // step comes and records as many times as FixedUpdate does.
        s.StartRoutine(s.AfterSteps());
        world.time().SetTimeScale(c.timeScale);
        for (double frame : c.frames) world.Step(frame);
        ASSERT_EQ(s.fixedTimes.size(), c.steps.size()) << c.what;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_NEAR(s.fixedTimes[i], c.steps[i], 1e-6) << c.what << ", step " << i;
            EXPECT_NEAR(s.routineTimes[i], c.steps[i], 1e-6) << c.what << ", step " << i;
            EXPECT_FLOAT_EQ(s.fixedDeltas[i], 0.02f) << c.what;
        }
        EXPECT_NEAR(s.updateTime, world.time().time(), 1e-12) << c.what << ": the frame's time";
    }

    // A long frame drops the steps it cannot catch up; the steps after it start from its end.
    World world(test::TestOptions());
    auto& s = world.CreateGameObject("S").AddComponent<Stepper>();
    world.Step(2.0);
    EXPECT_LE(s.fixedTimes.back(), 2.0);
    s.fixedTimes.clear();
    // Exactly one step may run now. Steps still owed from the long frame would show up here as
    // further entries.
    world.Step(0.02);
    ASSERT_EQ(s.fixedTimes.size(), 1u);
    EXPECT_NEAR(s.fixedTimes[0], 2.02, 1e-6);
}

TEST(Lifecycle, RandomRangesAndSeeds) {
    // Both worlds are built from equal options and so begin with the same seed.
    World a(test::TestOptions()), b(test::TestOptions());
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int n = a.random().Range(0, 3);
        EXPECT_EQ(n, b.random().Range(0, 3));  // same seed, same draws
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
        sawLow |= n == 0;
        float f = a.random().Range(-1.0f, 1.0f);
        // The value is not needed, but the draw is: it keeps b level with a, so that the next
        // integers can be compared.
        b.random().Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow);
    // The upper end of an integer range is excluded, which leaves nothing between 5 and 5; the
    // lower end is returned then.
    EXPECT_EQ(a.random().Range(5, 5), 5);
}

TEST(Lifecycle, LogBookSeparatesGameLinesFromDiagnostics) {
    World world(test::TestOptions());
    // The static Log calls name no world, yet their lines arrive in the book of the one that
    // exists here.
    Log::Info("Saved!");
    Log::Diag("engine detail");
    EXPECT_TRUE(world.log().Contains("Saved!"));
    EXPECT_FALSE(world.log().Contains("engine detail"));
    EXPECT_TRUE(world.log().ContainsDiag("detail"));
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

TEST(LifecycleDeath, UsingADeadRefNamesTheTypeAndAborts) {
    // In this style the child process runs the test binary again from the start instead of going
    // on from a fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The World is built inside the statement, so it exists in the child process that dies. The
    // text is matched against what that child writes to stderr.
    EXPECT_DEATH(
        {
            World world(test::TestOptions());
            GameObject& a = world.CreateGameObject("A");
            Ref<Transform> t(a.transform());
            world.Destroy(a);
            world.Step();
            t->position();
        },
        "destroyed object through a Ref<Transform>");
}

TEST(Lifecycle, PauseAndQuitReachActiveEnabledBehaviours) {
    class AppWatcher : public Behaviour {
    public:
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    World world(test::TestOptions());
    auto& on = world.CreateGameObject("On").AddComponent<AppWatcher>();
    GameObject& offObject = world.CreateGameObject("Off");
    auto& off = offObject.AddComponent<AppWatcher>();
    offObject.SetActive(false);
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    Application::Quit();
    EXPECT_TRUE(world.quitRequested());
    world.SendApplicationQuit();
    // Exactly one quit is expected, so the request and the sending must not each deliver one.
    EXPECT_EQ(on.seen, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(off.seen.empty());
}

}  // namespace
}  // namespace hw
