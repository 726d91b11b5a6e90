/*
 * Exercises the use of an interactable object: what lets a use through, what it sets off, and how
 * the object shows itself to the player. Scenes are loaded from JSON, usually with a manager that
 * holds the stage and a tray that holds the items, since a use is decided against both. The tests
 * call Action directly or move a collider into a trigger, then read the outcome from the log, the
 * sounds and the objects that have gone or been switched off.
 */
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "interaction/Interactable.h"
#include "interaction/InteractionHint.h"
#include "interaction/objDoor.h"
#include "interaction/objItem.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/Management.h"

namespace ward {
namespace {

using test::InteractionWorld;

// A lock with the three sounds, a padlock to remove and an event list that switches a
// marker off; `fields` are the Interactable's own settings.
std::string Lock(const std::string& fields, const std::string& extra = "") {
    // The fields land between the type entry and actionEvent, so they must hold at least one entry
    // and no comma at either end; extra continues the component list and has to start with a
    // comma.
    return R"({ "name": "Lock", "components": [
        { "type": "BoxCollider" }, { "type": "AudioSource", "playOnAwake": false },
        { "type": "Interactable", )" +
           fields + R"(,
          "actionEvent": [ { "target": "Marker", "call": "GameObject.SetActive", "arg": false } ] },
        { "type": "Interactable_Audio", "_ActionClip": "clip:door_open_1",
          "_UnlockClip": "clip:door_unlock", "_LockedClip": "clip:door_locked" },
        { "type": "Interactable_UnlockRemove", "_SceneObject": "Padlock" } )" +
           extra + R"( ] },
      { "name": "Padlock" }, { "name": "Marker" })";
}

struct DecisionCase {
    const char* name;
    std::string fields;
    bool keyInTray;
    int stage;
    bool used;
    bool unlocked;  // the unlock sound played and the padlock went
    bool refused;   // the locked sound played
};

class Decision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, FollowsItemThenStageThenLock) {
    const DecisionCase& c = GetParam();
    // The event action beside the interactable fires with the use, and only then.
    std::string objects =
        Lock(c.fields,
             R"(, { "type": "Event_SceneObject", "_SceneObject": "Lamp", "_State": false })") +
        R"(, { "name": "Lamp" })";
    InteractionWorld w(objects, c.stage);
    if (c.keyInTray) {
        w.AddItem("Key", w.tray());
    }
    w.Get<Interactable>("Lock").Action();
    const auto sounds = w.Sounds("Lock");
    auto played = [&](const char* clip) {
        return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
    };
    EXPECT_EQ(w.Uses(), c.used ? 1u : 0u);
    // Find does not return inactive objects, so Marker and Lamp, which a use switches off, come
    // back null after it.
    EXPECT_EQ(w.world.Find("Marker") == nullptr, c.used);
    EXPECT_EQ(w.world.Find("Lamp") == nullptr, c.used);
    EXPECT_EQ(played("door_open_1"), c.used);
    EXPECT_EQ(played("door_unlock"), c.unlocked);
    EXPECT_EQ(played("door_locked"), c.refused);
    // The padlock is given one more frame to go, while the event effects above are checked right
    // after the call.
    w.world.Step();
    EXPECT_EQ(w.world.Find("Padlock") == nullptr, c.unlocked);
}

// A met item or stage condition counts as unlocking, so KeyPresent and StageReached expect the
// unlock sound as well as the action sound, while Free has nothing to unlock and expects the
// action sound alone. KeyButStageNotYet meets the item condition but stands at stage 4 where 5 is
// needed, and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decision,
    ::testing::Values(
        DecisionCase{"Free", R"("_Name": "Box")", false, 1, true, false, false},
        DecisionCase{"KeyMissing", R"("itemName": "Key")", false, 1, false, false, true},
        DecisionCase{"KeyPresent", R"("itemName": "Key")", true, 1, true, true, false},
        DecisionCase{"StageNotYet", R"("stageNumber": 5)", false, 4, false, false, true},
        DecisionCase{"StageReached", R"("stageNumber": 5)", false, 5, true, true, false},
        DecisionCase{"KeyButStageNotYet", R"("itemName": "Key", "stageNumber": 5)", true, 4, false,
                     false, true},
        DecisionCase{"LockedFromOutside", R"("locked": true)", true, 1, false, false, true}),
    test::CaseName{});

TEST(Interactable, PermanentUnlockKeepsItUsableAndSingleUseFiresOnce) {
    struct Case {
        bool permanent;
        // With a permanent unlock all three uses count; without it the first use is also the last,
        // although the stage still suffices.
        size_t usesAfterThree;
    };
    for (Case c : {Case{true, 3}, Case{false, 1}}) {
        InteractionWorld w(Lock(std::string(R"("stageNumber": 2, "_PermanentUnlock": )") +
                                (c.permanent ? "true" : "false")),
                           2);
        auto& lock = w.Get<Interactable>("Lock");
        lock.Action();
        w.Get<Management>("Management").Stage = 3;  // later stages too
        lock.Action();
        lock.Action();
        EXPECT_EQ(w.Uses(), c.usesAfterThree) << "permanent " << c.permanent;
    }
}

TEST(Interactable, ConsumedKeyFadesOutThenFreesTheTray) {
    InteractionWorld w(Lock(R"("itemName": "Key", "_UseUpItem": true)"));
    auto& look = *w.AddItem("Key", w.tray()).GetComponent<hw::MeshRenderer>();
    w.Get<Interactable>("Lock").Action();
    EXPECT_EQ(w.Uses(), 1u);
    w.Run(0.25);
    // After 0.25 seconds the fade is about half done, and by 0.55 the key itself has left the
    // tray. The renderer reference must not be read after that.
    EXPECT_GT(look.material().color().a, 0.3f);
    EXPECT_LT(look.material().color().a, 0.7f);
    w.Run(0.3);
    EXPECT_EQ(w.tray().childCount(), 0u);
}

TEST(Interactable, NameDefaultsToTheObjectAndUnlockTextFollows) {
    InteractionWorld w(Lock(R"("stageNumber": 3)"));
    const auto& lock = w.Get<Interactable>("Lock");
    EXPECT_EQ(lock._Name, "Lock");
    EXPECT_EQ(lock._UnlockText, "Unlock Lock");
    // A stage requirement alone makes it locked from the start, here stage 3 against the manager's
    // 1.
    EXPECT_TRUE(lock.locked);
}

TEST(Interactable, LockDoorRefusesEvenWithTheKeyUntilUnlockDoor) {
    InteractionWorld w(Lock(R"("_Name": "Door")", R"(, { "type": "objDoor" })"));
    w.AddItem("Key", w.tray());
    auto& door = w.Get<objDoor>("Lock");
    auto& lock = w.Get<Interactable>("Lock");
    // The door locks the Interactable on its own object. No item is asked for here, so the key in
    // the tray does not lift that lock, while UnlockDoor does.
    door.LockDoor();
    lock.Action();
    EXPECT_EQ(w.Uses(), 0u);
    EXPECT_EQ(w.Sounds("Lock"), std::vector<std::string>{"door_locked"});
    door.UnlockDoor();
    lock.Action();
    EXPECT_EQ(w.Uses(), 1u);
}

// Walks a kinematic "AvCollider" sphere into and out of a walk-through interactable's
// trigger volume.
TEST(Interactable, CollisionUseFiresOncePerEntry) {
    InteractionWorld w(R"({ "name": "Gate", "position": [0, 0, 0], "components": [
        { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
        { "type": "Interactable", "interactOnCollision": true } ] },
      { "name": "Av", "tag": "AvCollider", "position": [5, 0, 0], "components": [
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
        { "type": "SphereCollider", "radius": 0.3, "isTrigger": true } ] })");
    hw::Transform& av = w.Object("Av").transform();
    auto enterAndStay = [&] {
        av.SetPosition({0, 0, 0});
        w.Run(0.5);
    };
    enterAndStay();
    EXPECT_EQ(w.Uses(), 1u) << "standing inside does not repeat";
    // The box reaches 1 unit from the origin and the sphere has radius 0.3, so x = 5 is well
    // outside. Leaving is what makes a second use possible, and the 0.2 seconds let physics notice
    // the exit.
    av.SetPosition({5, 0, 0});
    w.Run(0.2);
    enterAndStay();
    EXPECT_EQ(w.Uses(), 2u);
}

TEST(Interactable, DestroyAfterWaitsForTheSound) {
    InteractionWorld w(Lock(R"("_DestroyAfter": true)"));
    w.Get<Interactable>("Lock").Action();
    // The length is read after the use, which puts the clip in the one-shot list, and before the
    // object is gone.
    const double clip = w.Get<hw::AudioSource>("Lock").oneShots().at(0).clip->length();
    w.Run(clip * 0.5);
    EXPECT_NE(w.world.Find("Lock"), nullptr) << "still playing";
    w.Run(clip * 0.5 + 0.1);
    EXPECT_EQ(w.world.Find("Lock"), nullptr);
}

TEST(Interactable, WithoutManagerItLogsAndGoes) {
    // A plain SceneWorld is needed because InteractionWorld puts a manager into every level. The
    // component removes itself and leaves its object in place.
    test::SceneWorld w;
    w.Load(R"({ "scene": "NoManager", "objects": [
        { "name": "Box", "components": [ { "type": "Interactable" } ] } ] })");
    w.world.Steps(2);
    EXPECT_TRUE(w.world.log().Contains("Cant Find Management!"));
    EXPECT_TRUE(w.world.log().Contains("Cant get collider onBox"));
    EXPECT_EQ(w.Object("Box").GetComponent<Interactable>(), nullptr);
}

// The hint: proximity shows the icon, focus brightens and grows it, no icon deactivates it.
TEST(InteractionHint, ProximityShowsAndFocusHighlights) {
    InteractionWorld w(R"({ "name": "Box", "components": [ { "type": "BoxCollider" },
        { "type": "Interactable" } ], "children": [
        { "name": "Hint", "tag": "InteractionHint", "layer": "Ignore Raycast",
          "components": [ { "type": "SphereCollider", "radius": 1, "isTrigger": true },
                          { "type": "InteractionHint" } ],
          "children": [ { "name": "Icon", "scale": [0.2, 0.2, 0.2], "components": [
              { "type": "SpriteRenderer", "sprite": "sprite:hand_icon" } ] } ] } ] },
      { "name": "Walker", "tag": "Playr", "position": [6, 0, 0], "components": [
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
        { "type": "SphereCollider", "radius": 0.3 } ] })");
    // The icon is looked up through its parent's transform because it starts inactive.
    hw::Transform* icon = w.world.Find("Box/Hint")->transform().Find("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    w.Object("Walker").transform().SetPosition({0.5f, 0, 0});
    w.Run(0.2);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    auto& renderer = *icon->gameObject().GetComponent<hw::SpriteRenderer>();
    renderer.material().SetColor({1, 1, 1, 0.4f});
    // Losing focus restores the stored original colour, so it has to match the one just given to
    // the material; an alpha of 0.4 makes both the rise to 1 and the return visible.
    w.Get<InteractionHint>("Box/Hint")._OriginalIconColor = {1, 1, 1, 0.4f};
    w.Get<Interactable>("Box").ReticleFocus();
    // Focus enlarges the icon by a tenth, from 0.2 to 0.22.
    EXPECT_NEAR(icon->localScale().x, 0.22f, 1e-5);
    EXPECT_FLOAT_EQ(renderer.material().color().a, 1.0f);
    w.Get<Interactable>("Box").ReticleDeFocus();
    EXPECT_NEAR(icon->localScale().x, 0.2f, 1e-5);
    EXPECT_FLOAT_EQ(renderer.material().color().a, 0.4f);
    w.Object("Walker").transform().SetPosition({6, 0, 0});
    w.Run(0.2);
    EXPECT_FALSE(icon->gameObject().activeSelf());
}

TEST(InteractionHint, WithoutIconItSwitchesItselfOff) {
    InteractionWorld w(R"({ "name": "Box", "children": [
        { "name": "Hint", "components": [ { "type": "InteractionHint" } ] } ] })");
    // The constructor has already run one frame, which is enough for the hint to log and
    // deactivate its object.
    EXPECT_TRUE(w.world.log().Contains("Icon & Text missing on: Box/Hint"));
    EXPECT_FALSE(w.world.Find("Box")->transform().Find("Hint")->gameObject().activeSelf());
}

}  // namespace
}  // namespace ward
