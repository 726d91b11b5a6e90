// Crates at rest are left out of the contact collection while nothing around them changes;
// what they touch, and every change of the world around them, must show exactly as before.
#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"

namespace hw::test {
namespace {

// A crate on the floor with a second one on top, both asleep, and a trigger volume `Volume`
// (placed by the case) with recorders on the crate and the volume. The crate is on the
// "Player" layer, which "Ignore Player" does not meet.
struct RestingScene {
    // The journal sits outside the world because the recorders write into it through the static
    // `Recorder::sink`, so it has to outlive them.
    std::vector<std::string> journal;
    std::unique_ptr<World> world;
    GameObject* crate = nullptr;
    GameObject* top = nullptr;
    BoxCollider* volume = nullptr;

    // Builds the scene in the order the cases depend on: sink first, then floor, crates and
    // volume, then frames until both crates sleep. What the settling recorded is thrown away at
    // the end, so a case counts only what follows its own change.
    explicit RestingScene(Vector3 volumeAt, bool volumeActive = true,
                          const char* volumeLayer = "Default") {
        // The sink is one static pointer shared by all recorders, so two scenes must not be alive
        // at once. The loops below build their scene inside the loop body, which destroys it
        // before the next one takes the sink.
        Recorder::sink = &journal;
        world = std::make_unique<World>(PhysicsOptions());
        AddFloor(*world);
        crate = &AddBody("Crate", {0, 0.5f, 0});
        top = &AddBody("Top", {0, 1.5f, 0});
        volume = &AddBox(*world, "Volume", {volumeAt, {2, 2, 2}, volumeLayer, true});
        volume->gameObject().AddComponent<Recorder>();
        // The recorder is added before this, so a volume that starts inactive already has one when
        // a case switches it on.
        volume->gameObject().SetActive(volumeActive);
        // Stops at the first frame in which both crates sleep, and gives up after 600. Giving up
        // is silent here, which is why the cases assert `Asleep` before they go on.
        for (int i = 0; i < 600 && !(Asleep(*crate) && Asleep(*top)); ++i) world->Step();
        // A volume placed around the crate has sent its Enter while the crates settled. Without
        // this, a case that expects no Enter would count that one.
        journal.clear();
    }
    ~RestingScene() {
        // The world goes first, while the sink still points at the journal, so a recorder that is
        // called during teardown never writes through a null pointer.
        world.reset();
        Recorder::sink = nullptr;
    }
    // Gives a solid unit box on the "Player" layer a body and a recorder. At y = 0.5 it spans 0 to
    // 1, so the second one at 1.5 stands exactly on it.
    GameObject& AddBody(const char* name, Vector3 at) {
        GameObject& go = AddBox(*world, name, {at, {1, 1, 1}, "Player"}).gameObject();
        go.AddComponent<Rigidbody>();
        go.AddComponent<Recorder>();
        return go;
    }
    static bool Asleep(GameObject& go) { return go.GetComponent<Rigidbody>()->IsSleeping(); }
    // Looks for the pair in both orders, so a caller need not know which collider the physics
    // world lists as `a`.
    bool Touching(const GameObject& a, const GameObject& b) const {
        for (const ContactPair& p : PhysicsOf(*world).contactPairs())
            if ((&p.a->gameObject() == &a && &p.b->gameObject() == &b) ||
                (&p.a->gameObject() == &b && &p.b->gameObject() == &a))
                return true;
        return false;
    }
};

TEST(Resting, SleepingCratesKeepTheirContactsAndTheirTriggerStays) {
    // Two units wide and centred at y = 1, the volume spans y = 0 to 2 and so surrounds both
    // crates.
    RestingScene s({0, 1, 0});
    ASSERT_TRUE(RestingScene::Asleep(*s.crate));
    ASSERT_TRUE(RestingScene::Asleep(*s.top));
    // Stays come once per physics step, not once per frame, so the steps are counted from the
    // physics world instead of being taken as 30.
    const long before = PhysicsOf(*s.world).stepCount();
    s.world->Steps(30);
    const long steps = PhysicsOf(*s.world).stepCount() - before;
    // Guards the equalities below: with no steps run, zero stays would match zero steps and prove
    // nothing.
    ASSERT_GT(steps, 20);
    EXPECT_EQ(Count(s.journal, "Crate.TriggerStay(Volume)"), steps);
    EXPECT_EQ(Count(s.journal, "Volume.TriggerStay(Crate)"), steps);
    EXPECT_EQ(Count(s.journal, "Top.TriggerStay(Volume)"), steps);
    // Searches for the bare word, so this also catches collision exits, and the next loop
    // collision enters, between the crates and the floor.
    for (const std::string& e : s.journal) EXPECT_EQ(e.find("Exit"), std::string::npos) << e;
    for (const std::string& e : s.journal) EXPECT_EQ(e.find("Enter"), std::string::npos) << e;
    // Contacts must stay listed for bodies that sleep, not just go on sending notifications.
    EXPECT_TRUE(s.Touching(*s.crate, *s.world->Find("Floor")));
    EXPECT_TRUE(s.Touching(*s.crate, *s.top));
    EXPECT_TRUE(RestingScene::Asleep(*s.crate));
}

// What happens around the sleeping crates, and the notifications the crate and the volume
// must get for it.
struct WorldChange {
    const char* name;
    Vector3 volumeAt;
    // False starts the volume inactive, for the case that switches it on later.
    bool volumeActive;
    std::function<void(RestingScene&)> change;
    long enters, exits;  // on each side, crate and volume
    // Last and with a default, so the cases that keep the volume on the "Default" layer can leave
    // it out.
    const char* volumeLayer = "Default";
};

class RestingCrateSees : public ::testing::TestWithParam<WorldChange> {};

// Settles a scene, applies one change to it and compares exact counts on both sides of the pair,
// so a notification that is missing, doubled or sent to one side alone fails.
TEST_P(RestingCrateSees, EveryChangeAroundIt) {
    const WorldChange& c = GetParam();
    RestingScene s(c.volumeAt, c.volumeActive, c.volumeLayer);
    ASSERT_TRUE(RestingScene::Asleep(*s.crate));
    c.change(s);
    // Several frames instead of one, so that a pair which flickers, entering or leaving a second
    // time, shows up in the counts.
    s.world->Steps(5);
    EXPECT_EQ(Count(s.journal, "Crate.TriggerEnter(Volume)"), c.enters);
    EXPECT_EQ(Count(s.journal, "Volume.TriggerEnter(Crate)"), c.enters);
    EXPECT_EQ(Count(s.journal, "Crate.TriggerExit(Volume)"), c.exits);
    EXPECT_EQ(Count(s.journal, "Volume.TriggerExit(Crate)"), c.exits);
    // No change here parts the crate from the floor or from the crate on top, not even the one
    // that moves the crate to another layer, so neither contact may end.
    EXPECT_EQ(Count(s.journal, "Crate.CollisionExit(Floor)"), 0);
    EXPECT_EQ(Count(s.journal, "Top.CollisionExit(Crate)"), 0);
}

// The crate spans x = -0.5 to 0.5 and the volume reaches 1 to each side of its centre. At x = 0 it
// therefore surrounds the crate, at 2.5 it starts at 1.5 and at 5 it starts at 4, both clear of
// it. `NothingAtAll` is the control: a sleeping pair left alone must send neither Enter nor Exit.
INSTANTIATE_TEST_SUITE_P(
    Changes, RestingCrateSees,
    ::testing::Values(WorldChange{"TriggerSwitchedOnAroundIt",
                                  {0, 0.5f, 0},
                                  false,
                                  [](RestingScene& s) { s.volume->gameObject().SetActive(true); },
                                  1,
                                  0},
                      WorldChange{"TriggerSwitchedOff",
                                  {0, 0.5f, 0},
                                  true,
                                  [](RestingScene& s) { s.volume->SetEnabled(false); },
                                  0,
                                  1},
                      WorldChange{"TriggerMovedOntoIt",
                                  {5, 0.5f, 0},
                                  true,
                                  [](RestingScene& s) {
                                      // Now spans x = -0.5 to 1.5, which covers the crate's whole
                                      // width.
                                      s.volume->transform().SetPosition({0.5f, 0.5f, 0});
                                  },
                                  1,
                                  0},
                      WorldChange{"TriggerMovedAway",
                                  {0, 0.5f, 0},
                                  true,
                                  [](RestingScene& s) {
                                      // Now spans x = 4 to 6, well clear of the crate's face at
                                      // 0.5.
                                      s.volume->transform().SetPosition({5, 0.5f, 0});
                                  },
                                  0,
                                  1},
                      WorldChange{"TriggerGrownToReachIt",
                                  {2.5f, 0.5f, 0},
                                  true,
                                  [](RestingScene& s) {
                                      // Half the width goes from 1 to 2, so the near face moves
                                      // from x = 1.5 to 0.5, the plane of the crate's own face.
                                      // The case expects that to count as an entry.
                                      s.volume->size = {4, 2, 2};
                                  },
                                  1,
                                  0},
                      WorldChange{"TriggerOnALayerThatDoesNotMeetIt",
                                  {0, 0.5f, 0},
                                  true,
                                  [](RestingScene& s) {
                                      // Nothing moves here: the two still overlap, and the pair
                                      // must end because their layers no longer meet.
                                      s.volume->gameObject().SetLayer(
                                          Layer(*s.world, "Ignore Player"));
                                  },
                                  0,
                                  1},
                      WorldChange{
                          "CrateMovedToALayerThatMeetsTheTrigger",
                          {0, 0.5f, 0},
                          true,
                          [](RestingScene& s) { s.crate->SetLayer(Layer(*s.world, "Default")); },
                          1,
                          0,
                          "Ignore Player"},
                      WorldChange{"NothingAtAll", {0, 0.5f, 0}, true, [](RestingScene&) {}, 0, 0}),
    CaseName());

// Runs a change once, from the first FixedUpdate after it is armed.
class FixedStepChange : public Behaviour {
public:
    std::function<void()> change;
    void FixedUpdate() override {
        // Runs in each fixed step but does nothing until a test assigns `change`, so the component
        // can be added and started well before it is needed.
        if (!change) return;
        change();
        // Emptying the function makes the change happen once even though the frame has further
        // fixed steps to run.
        change = nullptr;
    }
};

// A step may skip its look at the colliders when nothing moved since the frame began; what a
// FixedUpdate changes must still count in that frame's own steps.
TEST(Resting, AChangeMadeBetweenTheStepsOfAFrameCountsInThatFrame) {
    // Both cases expect exactly one Enter on each side, so unlike `WorldChange` this carries no
    // expected counts.
    struct Case {
        const char* name;
        Vector3 volumeAt;
        std::function<void(RestingScene&)> change;
        const char* volumeLayer;
    };
    const Case cases[] = {
        {"volume moved onto the crate",
         {5, 0.5f, 0},
         [](RestingScene& s) {
             s.volume->transform().SetPosition({0.5f, 0.5f, 0});
         },
         "Default"},
        {"crate moved to a layer that meets the volume",
         {0, 0.5f, 0},
         [](RestingScene& s) { s.crate->SetLayer(Layer(*s.world, "Default")); },
         "Ignore Player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestingScene s(c.volumeAt, true, c.volumeLayer);
        ASSERT_TRUE(RestingScene::Asleep(*s.crate));
        // It goes on the floor so that neither the crate nor the volume gains a component of its
        // own through the test.
        auto& changer = s.world->Find("Floor")->AddComponent<FixedStepChange>();
        s.world->Step();  // the frame that starts it
        s.journal.clear();
        // Captures `c` and `s` by reference. That holds because the change runs inside the `Step`
        // just below, while both are still alive.
        changer.change = [&] { c.change(s); };
        // One frame of three fixed steps: the change comes in its first.
        s.world->Step(0.06);
        // No further frame is run before this check, so an Enter put off until the next frame
        // would count as 0 and fail.
        EXPECT_EQ(Count(s.journal, "Crate.TriggerEnter(Volume)"), 1);
        EXPECT_EQ(Count(s.journal, "Volume.TriggerEnter(Crate)"), 1);
    }
}

// The physics world hears of changes instead of looking at every collider each step: a
// change that reaches a collider through its parents, its scale or a field set by name must
// count like one made to the collider itself.
TEST(Resting, ChangesThatReachATriggerByOtherWaysCount) {
    struct Case {
        const char* name;
        Vector3 volumeAt;
        // May be null, for a case whose scene needs nothing beyond the standard volume.
        std::function<void(RestingScene&)> setUp;  // before the frames that settle it
        std::function<void(RestingScene&)> change;
        const char* trigger;  // the object whose notifications the crate gets
        long enters, exits;
    };
    // Puts the volume below a new object at `at`. The cases count on the volume keeping its world
    // position: at (5, 0.5, 0) under a holder at (5, 0, 0) it sits at a local (0, 0.5, 0), so
    // moving the holder to (0.5, 0, 0) brings it to (0.5, 0.5, 0), onto the crate.
    auto holder = [](RestingScene& s, Vector3 at) -> Transform& {
        Transform& t = s.world->CreateGameObject("Holder").transform();
        t.SetPosition(at);
        s.volume->transform().SetParent(&t);
        return t;
    };
    // Sets a field through the type registry, found by type and field name and read from JSON. The
    // assertion leaves just this lambda when it fails: the failure is recorded, but the calling
    // case runs on.
    auto setField = [](Component& c, const char* type, const char* field, Json value) {
        std::string error;
        ASSERT_TRUE(
            TypeRegistry::Instance().Find(type)->FindField(field)->read(c, value, {}, error))
            << error;
    };
    const Case cases[] = {
        {"the volume's parent moved onto it",
         {5, 0.5f, 0},
         [&](RestingScene& s) {
             holder(s, {5, 0, 0});
         },
         [](RestingScene& s) {
             s.world->Find("Holder")->transform().SetPosition({0.5f, 0, 0});
         },
         "Volume",
         1,
         0},
        {"the volume's grandparent moved it away",
         {0, 0.5f, 0},
         [&](RestingScene& s) {
             Transform& top = s.world->CreateGameObject("Grandparent").transform();
             // Two levels above the volume, so the later move has to pass through the holder
             // before it reaches the collider.
             holder(s, {0, 0, 0}).SetParent(&top);
         },
         [](RestingScene& s) {
             s.world->Find("Grandparent")->transform().SetPosition({5, 0, 0});
         },
         "Volume",
         0,
         1},
        {"the volume's parent scaled up to reach it",
         {2.5f, 0.5f, 0},
         [&](RestingScene& s) {
             holder(s, {2.5f, 0.5f, 0});
         },
         [](RestingScene& s) {
             // The holder stands at the volume's centre, so scaling widens the volume in place:
             // half its width becomes 2.5 and it spans x = 0 to 5, reaching past the crate's face
             // at 0.5.
             s.world->Find("Holder")->transform().SetLocalScale({2.5f, 1, 1});
         },
         "Volume",
         1,
         0},
        {"the volume's size set by name, as scripts do",
         {2.5f, 0.5f, 0},
         nullptr,
         [&](RestingScene& s) {
             setField(*s.volume, "BoxCollider", "size", Json::array({4, 2, 2}));
         },
         "Volume",
         1,
         0},
        {"a trigger sphere grown to reach it",
         {5, 0.5f, 0},
         [](RestingScene& s) {
             GameObject& ball = s.world->CreateGameObject("Ball");
             ball.transform().SetPosition({2, 0.5f, 0});
             auto& sphere = ball.AddComponent<SphereCollider>();
             sphere.SetIsTrigger(true);
         },
         [](RestingScene& s) {
             // Assigned as a plain field, with no setter call to announce the change. From x = 2 a
             // radius of 1.8 reaches to 0.2, inside the crate.
             s.world->Find("Ball")->GetComponent<SphereCollider>()->radius = 1.8f;
         },
         "Ball",
         1,
         0},
        {"a trigger capsule lengthened to reach it",
         {5, 0.5f, 0},
         [](RestingScene& s) {
             GameObject& pill = s.world->CreateGameObject("Pill");
             pill.transform().SetPosition({2, 0.5f, 0});
             auto& capsule = pill.AddComponent<CapsuleCollider>();
             capsule.radius = 0.3f;
             capsule.height = 1;
             capsule.direction = CapsuleDirection::X;
             capsule.SetIsTrigger(true);
         },
         [](RestingScene& s) {
             // Half of 3.6 is 1.8, so along X the pill reaches from its centre at 2 to at least x
             // = 0.2, inside the crate. With a height of 1 it stopped well short of the crate's
             // face at 0.5.
             s.world->Find("Pill")->GetComponent<CapsuleCollider>()->height = 3.6f;
         },
         "Pill",
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestingScene s(c.volumeAt);
        // An empty `std::function` throws when called, so a null `setUp` has to be skipped.
        if (c.setUp) c.setUp(s);
        // Lets the physics world take in the new parents and colliders first; otherwise their
        // arrival, not the change under test, could cause the notification. The crate must still
        // be asleep afterwards.
        s.world->Steps(3);
        ASSERT_TRUE(RestingScene::Asleep(*s.crate));
        s.journal.clear();
        c.change(s);
        s.world->Steps(5);
        const std::string trigger = c.trigger;
        EXPECT_EQ(Count(s.journal, "Crate.TriggerEnter(" + trigger + ")"), c.enters);
        EXPECT_EQ(Count(s.journal, "Crate.TriggerExit(" + trigger + ")"), c.exits);
    }
}

// A world at rest costs no step of Bullet at all; whatever wakes a crate must still move it.
TEST(Resting, ACrateAtRestMovesAgainWhenWoken) {
    struct Case {
        const char* name;
        std::function<void(RestingScene&)> wake;
    };
    const Case cases[] = {
        {"its velocity set",
         [](RestingScene& s) {
             s.crate->GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
         }},
        {"an impulse",
         [](RestingScene& s) {
             s.crate->GetComponent<Rigidbody>()->AddForce({4, 0, 0}, ForceMode::Impulse);
         }},
        {"another crate sliding into it",
         [](RestingScene& s) {
             // The case never touches the resting crate itself: the push has to reach it through
             // the contact with the one sliding in from x = -3.
             GameObject& other = AddBox(*s.world, "Other", {{-3, 0.5f, 0}}).gameObject();
             other.AddComponent<Rigidbody>().SetVelocity({8, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The volume is parked at x = 5, out of the way, as it plays no part here.
        RestingScene s({5, 0.5f, 0});
        ASSERT_TRUE(RestingScene::Asleep(*s.crate));
        c.wake(s);
        s.world->Steps(60);
        // Each case pushes towards +x, so one bound serves all three, and a crate that stayed
        // asleep would still be at about 0.
        EXPECT_GT(s.crate->transform().position().x, 0.05f);
    }
}

}  // namespace
}  // namespace hw::test
