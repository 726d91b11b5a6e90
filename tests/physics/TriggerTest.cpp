/*
 * Checks which trigger and collision notifications the physics world sends, to whom, in what order
 * and how often. Recorders on the objects append text such as "Volume.TriggerEnter(Player)" to a
 * journal through one static sink, and the tests count entries or compare their positions. Most
 * tests use a scene in which a player walks along z through a volume, and vary what happens on the
 * way: disabling, destroying, unloading or a change of layer. The sink must be set before
 * recorders run and cleared after their world is gone, which the scene's destructor does; tests
 * that build their own world do it by hand, with an inner block to end the world first.
 */
#include <algorithm>
#include <cstdio>

#include "PhysicsFixture.h"

namespace hw::test {
namespace {

// Position of the first such entry, or -1 if there is none. As -1 is less than any position, an
// order check passes when its left side is missing, so the entries must also be counted.
long IndexOf(const std::vector<std::string>& journal, const std::string& entry) {
    auto it = std::find(journal.begin(), journal.end(), entry);
    return it == journal.end() ? -1 : it - journal.begin();
}

// Notes whether notifications arrive inside a physics step.
class StepWitness : public Behaviour {
public:
    int inside = 0, outside = 0;
    // Tells the two apart by `Time::deltaTime()`, which reads 0.02, the fixed step, while a
    // physics step runs. The exact comparison works because the value is expected to be that very
    // constant.
    void OnTriggerEnter(Collider&) override { (Time::deltaTime() == 0.02f ? inside : outside)++; }
};

struct TriggerScene {
    std::vector<std::string> journal;
    std::unique_ptr<World> world;
    Player player;
    BoxCollider* volume = nullptr;

    // A trigger volume from z = 2 to 4 and a player walking towards it at 3 m/s.
    explicit TriggerScene(const char* volumeLayer = "Ignore Raycast") {
        Recorder::sink = &journal;
        world = std::make_unique<World>(PhysicsOptions());
        AddFloor(*world);
        // Created before the player, which makes the volume the older object and so the first to
        // be told of an entry.
        volume = &AddBox(*world, "Volume", {{0, 1, 3}, {3, 2, 2}, volumeLayer, true});
        volume->gameObject().AddComponent<Recorder>();
        player = AddPlayer(*world);
        player.go->AddComponent<Recorder>();
        player.walker->velocity = {0, 0, 3};
    }
    ~TriggerScene() {
        // Recorders may still be called while the world is torn down, so the sink is cleared after
        // it. If a test has already reset the world, this does nothing.
        world.reset();
        Recorder::sink = nullptr;
    }
    // Runs frames until the player has reached `z`, or 600 of them if it is blocked and never
    // does. The player keeps its velocity afterwards, so a test that wants it to stay calls
    // `Stand`.
    void WalkTo(float z) {
        for (int i = 0; i < 600 && player.go->transform().position().z < z; ++i) world->Step();
    }
    void Stand() { player.walker->velocity = {}; }
};

TEST(Triggers, WalkingThroughGivesOneEnterAndOneExitOnBothSides) {
    TriggerScene s;
    auto& witness = s.volume->gameObject().AddComponent<StepWitness>();
    s.WalkTo(7);
    s.world->Steps(3);
    auto& j = s.journal;
    EXPECT_EQ(Count(j, "Volume.TriggerEnter(Player)"), 1);
    EXPECT_EQ(Count(j, "Player.TriggerEnter(Volume)"), 1);
    EXPECT_EQ(Count(j, "Volume.TriggerExit(Player)"), 1);
    EXPECT_EQ(Count(j, "Player.TriggerExit(Volume)"), 1);
    // The capsule's radius is 0.4, so it overlaps the volume from about z = 1.6 to 4.4. At 3 m/s
    // that takes some 0.93 s, or about 46 steps of 0.02, well above the bound.
    EXPECT_GT(Count(j, "Volume.TriggerStay(Player)"), 20);
    EXPECT_LT(IndexOf(j, "Volume.TriggerEnter(Player)"), IndexOf(j, "Volume.TriggerStay(Player)"));
    EXPECT_LT(IndexOf(j, "Player.TriggerStay(Volume)"), IndexOf(j, "Player.TriggerExit(Volume)"));
    EXPECT_EQ(witness.inside, 1);
    EXPECT_EQ(witness.outside, 0);
    EXPECT_TRUE(PhysicsOf(*s.world).contactPairs().empty());
}

TEST(Triggers, ColliderBelowTheCapsuleCountsAsMovingWithIt) {
    // A solid child and a trigger child must give the same notifications, so the same walk is run
    // for both.
    for (bool childIsTrigger : {false, true}) {
        TriggerScene s;
        GameObject& av = s.world->CreateGameObject("AvCollider", &s.player.go->transform());
        av.SetTag("AvCollider");
        av.transform().SetLocalPosition({0, 0, 0.6f});  // reaches ahead of the capsule
        auto& sphere = av.AddComponent<SphereCollider>();
        sphere.radius = 0.2f;
        sphere.SetIsTrigger(childIsTrigger);
        s.WalkTo(1.35f);  // the sphere's front at 2.15: inside; the capsule still outside
        s.Stand();
        s.world->Steps(3);
        EXPECT_EQ(Count(s.journal, "Volume.TriggerEnter(AvCollider)"), 1) << childIsTrigger;
        // The capsule's own front is only at about 1.75 here, so the entry must be credited to the
        // child and not to the player above it.
        EXPECT_EQ(Count(s.journal, "Volume.TriggerEnter(Player)"), 0);
        s.player.walker->velocity = {0, 0, 3};
        s.WalkTo(7);
        s.world->Steps(3);
        EXPECT_EQ(Count(s.journal, "Volume.TriggerEnter(AvCollider)"), 1);
        EXPECT_EQ(Count(s.journal, "Volume.TriggerExit(AvCollider)"), 1);
        // By the end the capsule has walked through as well, and it gets an exit of its own beside
        // the child's.
        EXPECT_EQ(Count(s.journal, "Volume.TriggerExit(Player)"), 1);
        // The capsule and what moves with it never pair with each other.
        EXPECT_EQ(Count(s.journal, "Player.TriggerEnter(AvCollider)"), 0);
    }
}

// Four ways to end a pair while the player stands in the middle of the volume. The side that stays
// alive and active hears exactly one exit; whether the other side hears it depends on its object
// still being active.
TEST(Triggers, SwitchingOffDeactivatingOrDestroyingEndsThePairWithAnExit) {
    {
        TriggerScene s;
        s.WalkTo(3);
        s.Stand();
        s.world->Step();
        s.volume->SetEnabled(false);  // the collider alone: its object still hears the exit
        s.world->Steps(3);
        EXPECT_EQ(Count(s.journal, "Player.TriggerExit(Volume)"), 1);
        EXPECT_EQ(Count(s.journal, "Volume.TriggerExit(Player)"), 1);
        s.volume->SetEnabled(true);
        s.world->Steps(3);
        // The second entry: the player never moved, so switching the collider back on has to find
        // the overlap anew.
        EXPECT_EQ(Count(s.journal, "Player.TriggerEnter(Volume)"), 2);
    }
    {
        TriggerScene s;
        s.WalkTo(3);
        s.Stand();
        s.world->Step();
        s.volume->gameObject().SetActive(false);  // an eventer deactivating itself
        s.world->Steps(3);
        EXPECT_EQ(Count(s.journal, "Player.TriggerExit(Volume)"), 1);
        EXPECT_EQ(Count(s.journal, "Volume.TriggerExit(Player)"), 0);  // inactive: hears nothing
        const size_t before = s.journal.size();
        s.world->Steps(3);
        EXPECT_EQ(s.journal.size(), before);  // no stays from an inactive volume
    }
    {
        TriggerScene s;
        s.WalkTo(3);
        s.Stand();
        s.world->Step();
        s.world->Destroy(s.volume->gameObject());
        s.world->Step();  // gone at the end of this frame
        EXPECT_EQ(Count(s.journal, "Player.TriggerExit(Volume)"), 1);
        EXPECT_EQ(Count(s.journal, "Volume.TriggerExit(Player)"), 0);
        s.world->Steps(3);
        // Still one: the exit sent when the volume was destroyed must not be repeated in later
        // frames.
        EXPECT_EQ(Count(s.journal, "Player.TriggerExit(Volume)"), 1);
    }
    {
        TriggerScene s;
        s.WalkTo(3);
        s.Stand();
        s.world->Step();
        // The roles are swapped here: the player goes, so the volume is the side that hears the
        // exit.
        s.world->Destroy(*s.player.go);
        s.world->Steps(3);
        EXPECT_EQ(Count(s.journal, "Volume.TriggerExit(Player)"), 1);
        EXPECT_EQ(Count(s.journal, "Player.TriggerExit(Volume)"), 0);
    }
}

// Fires once: switches its own collider off as it is entered.
class OneShot : public Behaviour {
public:
    // Changes the pair from within its own notification, before the other side has been told of
    // the entry.
    void OnTriggerEnter(Collider&) override { GetComponent<BoxCollider>()->SetEnabled(false); }
};

TEST(Triggers, ATriggerThatSwitchesItselfOffOnEntryStillPairsEveryEnterWithAnExit) {
    TriggerScene s;
    // Its handler runs first (the volume is older), before the player hears of the entry.
    s.volume->gameObject().AddComponent<OneShot>();
    s.WalkTo(7);
    s.world->Steps(3);
    // Each string is a format with a gap for the word, so one pass builds the Enter and the Exit
    // entry for one side. Both sides must get one of each, although the collider is already off
    // when the player is told of the entry.
    for (const char* side : {"Player.Trigger%s(Volume)", "Volume.Trigger%s(Player)"}) {
        char enter[64], exit[64];
        std::snprintf(enter, sizeof enter, side, "Enter");
        std::snprintf(exit, sizeof exit, side, "Exit");
        EXPECT_EQ(Count(s.journal, enter), 1) << enter;
        EXPECT_EQ(Count(s.journal, exit), 1) << exit;
    }
    // The pair ends before a further step could report it as lasting.
    EXPECT_EQ(Count(s.journal, "Player.TriggerStay(Volume)"), 0);
}

TEST(Triggers, UnloadingTheSceneSendsNoExits) {
    TriggerScene s;
    s.WalkTo(3);
    s.Stand();
    s.world->Step();
    // Makes sure there is an open pair for the unloading to end; without one, the unchanged
    // journal would prove nothing.
    ASSERT_EQ(Count(s.journal, "Player.TriggerEnter(Volume)"), 1);
    const size_t before = s.journal.size();
    ASSERT_EQ(s.world->LoadSceneNow(WriteScene("PhysicsEmpty", "")), "");
    s.world->Steps(3);
    EXPECT_EQ(s.journal.size(), before);
    EXPECT_EQ(PhysicsOf(*s.world).colliderCount(), 0);
}

// Quitting while the player stands in a volume (a lift's, say) and a crate rests on the
// floor: the teardown ends every pair and must not tell the game it was left.
TEST(Triggers, EndingTheWorldSendsNoExits) {
    // Run with and without a player marked to outlive scene loads, as both kinds have to go
    // silently when the world ends.
    for (bool persistentPlayer : {false, true}) {
        TriggerScene s;
        // At x = 3 the crate stands beside the volume, which ends at x = 1.5, and out of the
        // player's path, so its contact with the floor is its own open pair.
        auto& crate = AddBox(*s.world, "Crate", {{3, 0.5f, 0}});
        crate.gameObject().AddComponent<Rigidbody>();
        crate.gameObject().AddComponent<Recorder>();
        if (persistentPlayer) s.world->DontDestroyOnLoad(*s.player.go);
        s.WalkTo(3);
        s.Stand();
        s.world->Steps(3);
        ASSERT_EQ(Count(s.journal, "Player.TriggerEnter(Volume)"), 1);
        ASSERT_EQ(Count(s.journal, "Crate.CollisionEnter(Floor)"), 1);
        // Keeps a copy of all entries, not a count, so a failure shows which notification was
        // added.
        const std::vector<std::string> before = s.journal;
        // The sink is still set at this point, so anything sent during the teardown would land in
        // the journal.
        s.world.reset();
        EXPECT_EQ(s.journal, before) << "persistent player: " << persistentPlayer;
    }
}

TEST(Triggers, TurningASolidIntoATriggerAtRunTimeLetsTheCapsuleIn) {
    TriggerScene s;
    s.volume->SetIsTrigger(false);
    // As a solid the volume stops the player, so this uses up all its frames. The capsule's centre
    // ends in front of the face at z = 2 by its radius of 0.4 plus the skin width.
    s.WalkTo(7);
    EXPECT_NEAR(s.player.go->transform().position().z, 2 - 0.4f - s.player.capsule->skinWidth,
                2e-3f);
    EXPECT_EQ(Count(s.journal, "Player.TriggerEnter(Volume)"), 0);
    s.volume->SetIsTrigger(true);
    // The player was never told to stand, so it walks on as soon as the volume lets it in.
    s.WalkTo(7);
    EXPECT_EQ(Count(s.journal, "Player.TriggerEnter(Volume)"), 1);
    EXPECT_EQ(Count(s.journal, "Player.TriggerExit(Volume)"), 1);
}

TEST(Triggers, LayersThatDoNotCollideNeverPair) {
    TriggerScene s("Ignore Player");
    s.WalkTo(7);
    EXPECT_EQ(Count(s.journal, "Player.TriggerEnter(Volume)"), 0);
    EXPECT_EQ(Count(s.journal, "Volume.TriggerEnter(Player)"), 0);
}

TEST(Triggers, StaticCollidersMeetNoStaticTrigger) {
    std::vector<std::string> journal;
    Recorder::sink = &journal;
    {
        World world(PhysicsOptions());
        AddBox(world, "Volume", {{0, 1, 0}, {2, 2, 2}, "Default", true})
            .gameObject()
            .AddComponent<Recorder>();
        // The table lies wholly inside the volume, but neither has a `Rigidbody`, so this overlap
        // must send nothing to either recorder.
        AddBox(world, "Table", {{0, 0.5f, 0}, {1, 1, 1}}).gameObject().AddComponent<Recorder>();
        world.Steps(10);
    }
    Recorder::sink = nullptr;
    EXPECT_TRUE(journal.empty());
}

TEST(Triggers, ACarriedObjectsTriggersCountWhatTheyOverlap) {
    std::vector<std::string> journal;
    Recorder::sink = &journal;
    {
        World world(PhysicsOptions());
        AddFloor(world);
        AddBox(world, "Table", {{0, 0.4f, 2}, {1, 0.8f, 1}});
        Player player = AddPlayer(world);
        GameObject& slot = world.CreateGameObject("PickupSlot", &player.go->transform());
        slot.transform().SetLocalPosition({0, 0, 0.8f});
        // The trigger cup has a body of its own, and that is what lets it pair with the static
        // table. Gravity is turned off below so that it stays at the height it is carried at.
        auto& cup = AddBox(world, "Cup", {{0, 0.6f, 0.8f}, {0.2f, 0.2f, 0.2f}, "UI", true},
                           &slot.transform());
        auto& body = cup.gameObject().AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        cup.gameObject().AddComponent<Recorder>();
        world.Steps(5);
        EXPECT_EQ(Count(journal, "Cup.TriggerEnter(Table)"), 0);
        // Walk until the cup is inside the table; the cup rides with the player.
        player.walker->velocity = {0, 0, 1};
        // The table spans z = 1.5 to 2.5, so at 1.7 the small cup is fully inside it. The player,
        // 0.8 behind with a radius of 0.4, has its front near 1.3 and is not yet stopped by the
        // table.
        for (int i = 0; i < 120 && cup.transform().position().z < 1.7f; ++i) world.Step();
        world.Steps(2);
        EXPECT_EQ(Count(journal, "Cup.TriggerEnter(Table)"), 1);
        EXPECT_NEAR(cup.transform().position().y, 0.6f, 1e-3f);  // no gravity, no drift
    }
    Recorder::sink = nullptr;
}

TEST(Triggers, PairsGoOutInCreationOrderOlderObjectFirst) {
    std::vector<std::string> journal;
    Recorder::sink = &journal;
    {
        World world(PhysicsOptions());
        AddFloor(world);
        // "B" is created before "A", so sorting by name would give a different order from sorting
        // by age. Both volumes fill the same space and are therefore entered in the same step.
        for (const char* name : {"B", "A"}) {
            auto& v = AddBox(world, name, {{0, 1, 1.5f}, {2, 2, 1}, "Default", true});
            v.gameObject().AddComponent<Recorder>();
        }
        Player player = AddPlayer(world);
        player.go->AddComponent<Recorder>();
        player.walker->velocity = {0, 0, 3};
        // Stops at the first frame that records anything, so the first four entries are those of
        // the shared entry.
        for (int i = 0; i < 60 && journal.empty(); ++i) world.Step();
        ASSERT_GE(journal.size(), 4u);
        EXPECT_EQ(journal[0], "B.TriggerEnter(Player)");
        EXPECT_EQ(journal[1], "Player.TriggerEnter(B)");
        EXPECT_EQ(journal[2], "A.TriggerEnter(Player)");
        EXPECT_EQ(journal[3], "Player.TriggerEnter(A)");
    }
    Recorder::sink = nullptr;
}

TEST(Collisions, AFallingBodyEntersOnceAtItsImpactSpeedAndExitsWhenLifted) {
    std::vector<std::string> journal;
    Recorder::sink = &journal;
    {
        World world(PhysicsOptions());
        AddFloor(world).gameObject().AddComponent<Recorder>();
        auto& box = AddBox(world, "Box", {{0, 2.25f, 0}, {0.5f, 0.5f, 0.5f}});
        auto& body = box.gameObject().AddComponent<Rigidbody>();
        auto& rec = box.gameObject().AddComponent<Recorder>();
        world.Steps(120);
        EXPECT_EQ(Count(journal, "Box.CollisionEnter(Floor)"), 1);
        EXPECT_EQ(Count(journal, "Floor.CollisionEnter(Box)"), 1);
        // The box has had time to land and settle, and no small bounce on the way may split the
        // contact into an exit and a second entry.
        EXPECT_EQ(Count(journal, "Box.CollisionExit(Floor)"), 0);
        ASSERT_EQ(rec.collisions.size(), 1u);
        const Collision& hit = rec.collisions[0];
        // Fallen 2 m: about sqrt(2 g h) = 6.3 m/s, taken before the contact stopped it.
        EXPECT_NEAR(hit.relativeVelocity.y, -6.26f, 0.25f);
        // The floor has no `Rigidbody`, so the other side of the collision reports none.
        EXPECT_EQ(hit.rigidbody(), nullptr);
        EXPECT_EQ(hit.ownCollider, &box);
        ASSERT_FALSE(hit.contacts.empty());
        EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f);  // from the floor towards the box
        // Lifts the box clear of the floor in one move, which must end the contact with one exit
        // on each side.
        body.MovePosition({0, 3, 0});
        world.Steps(2);
        EXPECT_EQ(Count(journal, "Box.CollisionExit(Floor)"), 1);
        EXPECT_EQ(Count(journal, "Floor.CollisionExit(Box)"), 1);
    }
    Recorder::sink = nullptr;
}

}  // namespace
}  // namespace hw::test
