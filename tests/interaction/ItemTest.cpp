/*
 * Each test builds its own small world from scene JSON, sets off one interaction component and
 * reads the outcome from the object tree, the components' fields and the log. What an Action does
 * at once, such as changing parent, layer or collider, is checked before the world runs again.
 * Flights, falls and delayed removals need game time, so those checks come after Step or Run. Run
 * times are picked to land just before and just after the moment a change is due.
 */
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "interaction/FlyToPos.h"
#include "interaction/Interactable.h"
#include "interaction/objEnabler.h"
#include "interaction/objItem.h"
#include "interaction/objItemPlacement.h"
#include "interaction/objPickup.h"
#include "interaction/objRemoveable.h"
#include "interaction/objStage.h"
#include "interaction/objWeapon.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "progression/Management.h"

namespace ward {
namespace {

using test::InteractionWorld;

// A key lying at `x` with a hint child and a flight into the tray.
std::string Key(const std::string& name, float x) {
    // The name and position are pasted into the JSON unescaped, so a name with a quote or
    // backslash would spoil the scene. The result carries no trailing comma; a caller with two
    // keys joins them with one.
    return R"({ "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [ { "type": "BoxCollider" },
          { "type": "MeshRenderer", "mesh": "cube" }, { "type": "objItem" },
          { "type": "FlyToPos", "_TargetPosition": [0, 0, 0] } ],
        "children": [ { "name": "Hint", "components": [ { "type": "InteractionHint" } ],
                        "children": [ { "name": "Icon" } ] } ] })";
}

TEST(Item, TakenIntoTheTrayOneAtATime) {
    InteractionWorld w(Key("Key", 1) + ", " + Key("Spare", 2));
    auto& key = w.Get<objItem>("Key");
    key.Action();
    // No step has run since Action, so the new parent, the layer and the disabled collider must
    // all be in place at once. Only the movement takes time.
    EXPECT_EQ(key.transform().parent(), &w.tray());
    EXPECT_EQ(key.gameObject().layer(), 2) << "no settings: out of the rays' way";
    EXPECT_FALSE(key._Collider->enabled());
    w.Run(1.0);
    EXPECT_NEAR(key.transform().localPosition().magnitude(), 0, 1e-4) << "flew into place";
    EXPECT_EQ(w.world.Find("Key/Hint"), nullptr);

    // The first key still hangs under the tray, so this one must be refused. The refusal is logged
    // at once.
    w.Get<objItem>("Spare").Action();
    EXPECT_TRUE(w.world.log().Contains("ItemTray is busy"));
    w.world.Step();
    hw::GameObject* spare = w.world.Find("Spare");
    // An ASSERT, because the next lines dereference the pointer.
    ASSERT_NE(spare, nullptr) << "left lying";
    EXPECT_EQ(spare->transform().parent(), nullptr);
    EXPECT_EQ(spare->transform().Find("Hint"), nullptr) << "its hint goes all the same";
}

TEST(Item, MissingRendererOrColliderRemovesTheKind) {
    InteractionWorld w(R"({ "name": "Bare", "components": [ { "type": "objItem" } ] })");
    w.world.Step();
    EXPECT_TRUE(w.world.log().Contains("Renderer or Collider is missing on Item!"));
    // Only the objItem component goes; the object that carried it can still be looked up.
    EXPECT_EQ(w.Object("Bare").GetComponent<objItem>(), nullptr);
}

TEST(ItemPlacement, PlacedAtConstantSpeedAndNoLongerUsable) {
    // The tray stands at the origin and the place is at 1.7 along x. At 1.7 units per second that
    // is a flight of one second, so the checks at 0.9 s and 1.05 s fall on either side of its end.
    InteractionWorld w(R"({ "name": "ItemTray", "tag": "ItemTray", "position": [0, 0, 0] },
      { "name": "Shelf", "components": [ { "type": "BoxCollider" },
          { "type": "Interactable", "itemName": "Statue" },
          { "type": "objItemPlacement", "placePosition": [1.7, 0, 0],
            "placeRotation": [0, 90, 0] } ] })");
    hw::Transform& tray = w.Object("ItemTray").transform();
    hw::GameObject& statue = w.AddItem("Statue", tray);
    // A layer other than 0, so that the check for 0 below proves the placement changed it.
    statue.SetLayer(5);
    // Still flying into the tray when it is placed: the placement takes over.
    auto& intoTray = statue.AddComponent<FlyToPos>();
    // This flight covers 50 units at 1 unit per second, so it would outlast the whole test. Were
    // it left running, it would pull the statue towards x = -50 and the final position check would
    // fail.
    intoTray.CustomAction(true, {-50, 0, 0}, {}, 1.0f);
    // The placement is set off through the shelf's Interactable, whose itemName matches the
    // statue, and not by calling objItemPlacement directly.
    w.Get<Interactable>("Shelf").Action();
    EXPECT_EQ(statue.transform().parent(), &w.Object("Shelf").transform());
    EXPECT_EQ(statue.layer(), 0);
    const auto& placement = w.Get<objItemPlacement>("Shelf");
    w.Run(0.9);
    EXPECT_TRUE(placement._isLerping);
    w.Run(0.15);
    EXPECT_FALSE(placement._isLerping);
    EXPECT_NEAR(statue.transform().localPosition().x, 1.7f, 1e-4);
    // With objItem gone from the statue and Interactable gone from the shelf, the statue can't be
    // taken back and the shelf can't be used a second time.
    EXPECT_EQ(statue.GetComponent<objItem>(), nullptr);
    EXPECT_EQ(w.Object("Shelf").GetComponent<Interactable>(), nullptr);
}

TEST(Stage, AdvancesByOneOrJumps) {
    struct Case {
        int nextStage;
        int expected;
    };
    // The world starts at stage 4, the second constructor argument. A nextStage of 0 or -3 moves
    // on by one, to 5, while 12 is taken as the stage itself.
    for (Case c : {Case{0, 5}, Case{-3, 5}, Case{12, 12}}) {
        InteractionWorld w(R"({ "name": "Sign", "components": [ { "type": "objStage",
            "nextStage": )" + std::to_string(c.nextStage) +
                               " } ] }",
                           4);
        w.Get<objStage>("Sign").Action();
        EXPECT_EQ(w.Get<Management>("Management").Stage, c.expected) << c.nextStage;
    }
}

// A mug carried with trigger colliders: what it overlaps counts, the player's own parts do not.
TEST(Pickup, CountsForeignOverlapsWhileCarried) {
    // The tag is put on the shelf, the object being overlapped, and not on the mug. The number is
    // the count expected while the mug sits inside it.
    struct Case {
        const char* tag;
        int counted;
    };
    // The component compares against these exact spellings, "Playr" included, so correcting one
    // here alone would make that case count 1.
    for (Case c : {Case{"Untagged", 1}, Case{"AvCollider", 0}, Case{"Playr", 0},
                   Case{"InteractionHint", 0}}) {
        // The mug starts 5 units away, so the overlap begins only after its collider has become a
        // trigger.
        InteractionWorld w(
            std::string(R"({ "name": "Shelf", "tag": ")") + c.tag +
            R"(", "position": [0, 0, 0], "components": [ { "type": "BoxCollider" } ] },
          { "name": "Mug", "position": [5, 0, 0], "components": [
            { "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] },
            { "type": "MeshRenderer", "mesh": "cube" }, { "type": "objPickup" } ] })");
        auto& mug = w.Get<objPickup>("Mug");
        mug.EnableIsTrigger();
        EXPECT_FALSE(mug._Rigidbody->useGravity());
        EXPECT_TRUE(mug._Colliders.at(0)->isTrigger());
        mug.transform().SetPosition({0, 0, 0});
        // Moving the transform counts nothing by itself; the physics needs some frames to notice
        // the overlap.
        w.Run(0.1);
        EXPECT_EQ(mug._CollisionCount, c.counted) << c.tag;
        mug.transform().SetPosition({5, 0, 0});
        w.Run(0.1);
        // The count must return to zero for ignored tags as well. If leaving were counted without
        // the same tag check as entering, it would end at -1.
        EXPECT_EQ(mug._CollisionCount, 0) << c.tag;
        mug.DisableIsTrigger();
        mug.SetLayerStandard();
        // Putting the mug down turns gravity on even though the scene declared the body without
        // it.
        EXPECT_TRUE(mug._Rigidbody->useGravity());
        EXPECT_FALSE(mug._Colliders.at(0)->isTrigger());
        EXPECT_EQ(mug.gameObject().layer(), 12);
    }
}

TEST(Enabler, ActivatesItsTargetByNameAndGoesWhenQuiet) {
    // The lamp is inactive and nested under Room, yet the enabler names it without a path.
    InteractionWorld w(R"({ "name": "Fuse", "components": [ { "type": "BoxCollider" },
          { "type": "MeshRenderer", "mesh": "cube" }, { "type": "AudioSource", "playOnAwake": false },
          { "type": "objEnabler", "pickupSound": "clip:item_pickup", "sceneobjectName": "Lamp" } ] },
      { "name": "Room", "children": [ { "name": "Lamp", "active": false } ] })");
    auto& fuse = w.Get<objEnabler>("Fuse");
    // The target is already known before Action is called.
    ASSERT_TRUE(fuse.goToEnable) << "found while inactive";
    fuse.Action();
    EXPECT_TRUE(w.world.Find("Room/Lamp") != nullptr);
    // The fuse disappears from view and stops colliding at once, but the object has to stay: its
    // AudioSource sits on it, and removing it now would cut the sound short.
    EXPECT_FALSE(fuse.myRen->enabled());
    EXPECT_FALSE(fuse.myCol->enabled());
    w.Run(0.2);
    EXPECT_NE(w.world.Find("Fuse"), nullptr) << "the sound still plays";
    w.Run(1.0);
    EXPECT_EQ(w.world.Find("Fuse"), nullptr);
}

TEST(Removeable, FallsThroughAndVanishes) {
    // A kinematic body does not fall by itself, so Action has to release it before the plank can
    // drop from y = 3 to below zero.
    InteractionWorld w(R"({ "name": "Plank", "position": [0, 3, 0], "components": [
        { "type": "BoxCollider" }, { "type": "Rigidbody", "isKinematic": true },
        { "type": "objRemoveable" } ] })");
    w.Get<objRemoveable>("Plank").Action();
    w.Run(1.0);
    // After one second the plank must still exist, below zero; by 1.6 s it must be gone.
    EXPECT_LT(w.Object("Plank").transform().position().y, 0.0f);
    w.Run(0.6);
    EXPECT_FALSE(w.world.Find("Plank"));
}

TEST(Weapon, FliesIntoAFreeTrayAndStaysPutWhenBusy) {
    const std::string pistol = R"({ "name": "Pistol", "position": [1.7, 0, 0], "components": [
        { "type": "BoxCollider" }, { "type": "MeshRenderer", "mesh": "cube" },
        { "type": "objWeapon", "flytoPos": [0, 0, 0] } ] })";
    InteractionWorld w(pistol);
    auto& weapon = w.Get<objWeapon>("Pistol");
    weapon.Action();
    EXPECT_EQ(weapon.gameObject().layer(), 5);
    w.Run(1.05);
    EXPECT_NEAR(weapon.transform().localPosition().x, 0, 1e-4);

    InteractionWorld busy(pistol);
    // A plain object with no item component is enough to make the tray busy, because what counts
    // is that the tray has a child.
    busy.world.CreateGameObject("Key", &busy.tray());
    busy.Get<objWeapon>("Pistol").Action();
    EXPECT_EQ(busy.Object("Pistol").transform().parent(), nullptr);
    // Unlike objItem, a weapon is refused without a log entry.
    EXPECT_FALSE(busy.world.log().Contains("ItemTray is busy"));
}

}  // namespace
}  // namespace ward
