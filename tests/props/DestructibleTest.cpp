/*
 * Breaks a crate by handing its collision handler made-up impacts and, in one test, by a real fall
 * onto the floor. Yard owns the physics world and builds the crate, stepping one frame before a
 * test touches it. The handler switches the crate's components off at once, while the object
 * itself goes during the next step, so checks stand on both sides of a step. A final test covers
 * the marker on static objects.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/core/Prefab.h"
#include "platform/render/MeshRenderer.h"
#include "props/Destructible.h"
#include "props/Pickupable.h"
#include "props/PropsFixture.h"

namespace ward {
namespace {

// The broken crate: three pieces with bodies of their own.
std::shared_ptr<hw::Prefab> Shards() {
    hw::Json root = hw::Json::parse(R"({ "name": "CrateShards", "children": [
        { "name": "A", "position": [-0.2, 0, 0], "components": [
            { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "Rigidbody", "mass": 0.5 } ] },
        { "name": "B", "position": [0.2, 0, 0], "components": [
            { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "Rigidbody", "mass": 0.5 } ] },
        { "name": "C", "position": [0, 0.2, 0], "components": [
            { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "Rigidbody", "mass": 0.5 } ] } ] })");
    return std::make_shared<hw::Prefab>("CrateShards", "", root);
}

struct Crate {
    hw::GameObject* go;
    Destructible* breakable;
};

struct Yard {
    hw::World world{hw::test::PhysicsOptions()};
    std::vector<std::shared_ptr<hw::AudioClip>> sounds{test::Clip("break1"), test::Clip("break2")};

    Yard() { hw::test::AddFloor(world); }
    Crate AddCrate(hw::Vector3 at, float removeShards = 30) {
        hw::BoxCollider& box = hw::test::AddBox(world, "Crate", {at, {0.5f, 0.5f, 0.5f}});
        hw::GameObject& go = box.gameObject();
        go.AddComponent<hw::MeshRenderer>();
        go.AddComponent<hw::Rigidbody>();
        go.AddComponent<Pickupable>();
        // These settings go in before the step, so they are in place for the component's first
        // frame.
        auto& d = go.AddComponent<Destructible>();
        d.fracturedTemplate = Shards();
        d.breakSound = sounds;
        d.removeShards = removeShards;
        world.Step();
        return {&go, &d};
    }
    hw::GameObject* Pieces() const { return world.Find("CrateShards"); }
    // Both clips are counted together, so a result of 1 holds whichever of the two was picked.
    size_t SoundsPlaying() {
        return test::PlayedAtPoint(world, sounds[0]).size() +
               test::PlayedAtPoint(world, sounds[1]).size();
    }
};

TEST(DestructibleTest, BreaksOnlyFasterThanFiveAndAHalfMetresASecond) {
    struct Case {
        float speed;
        bool breaks;
    };
    // The limit is exclusive: 5.5 itself leaves the crate whole and 5.6 breaks it. A new Yard per
    // speed keeps pieces and sounds of one case out of the next.
    for (Case c : {Case{3, false}, Case{5.5f, false}, Case{5.6f, true}, Case{12, true}}) {
        Yard yard;
        Crate crate = yard.AddCrate({0, 3, 0});
        hw::Collision hit;
        hit.relativeVelocity = {0, -c.speed, 0};
        crate.breakable->OnCollisionEnter(hit);
        EXPECT_EQ(!crate.go->GetComponent<Pickupable>()->enabled(), c.breaks) << c.speed;
        EXPECT_EQ(!crate.go->GetComponent<hw::MeshRenderer>()->enabled(), c.breaks) << c.speed;
        EXPECT_EQ(!crate.go->GetComponent<hw::BoxCollider>()->enabled(), c.breaks) << c.speed;
        // Taken before the step, because a Ref turns false once its object is destroyed, whereas
        // the raw pointer would dangle.
        hw::Ref<hw::GameObject> intact = crate.go;
        yard.world.Step();
        EXPECT_EQ(!intact, c.breaks) << c.speed;
        EXPECT_EQ(yard.Pieces() != nullptr, c.breaks) << c.speed;
        EXPECT_EQ(yard.SoundsPlaying(), c.breaks ? 1u : 0u) << c.speed;
    }
}

TEST(DestructibleTest, PiecesAppearWhereItWasFlyOffAgainstTheImpactFreezeThenVanish) {
    Yard yard;
    Crate crate = yard.AddCrate({1, 3, 2}, 5);
    hw::Collision hit;
    hit.relativeVelocity = {0, -8, 0};
    crate.breakable->OnCollisionEnter(hit);
    EXPECT_EQ(crate.breakable->dir, (hw::Vector3{0, -8, 0}));
    crate.breakable->OnCollisionEnter(hit);  // a second contact of the same step
    hw::GameObject* pieces = yard.Pieces();
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->transform().position(), (hw::Vector3{1, 3, 2}));
    // Three new bodies rather than six show that the second contact spawned nothing. The crate's
    // own body still counts, as no step has run since the break.
    EXPECT_EQ(yard.world.FindObjectsOfType<hw::Rigidbody>().size(), 4u);  // the crate's and three
    for (hw::Rigidbody* body : pieces->GetComponentsInChildren<hw::Rigidbody>())
        EXPECT_GT(body->velocity().y, 10.0f) << body->name();  // 8 N s on 0.5 kg, upwards
    hw::Ref<hw::GameObject> heap = pieces;
    // Counted from the break at 60 frames a second: bodies remain at frame 120, are gone by 182
    // (just past 3 s), and the heap itself is gone by 304 (just past 5 s).
    yard.world.Steps(60 * 2);
    EXPECT_EQ(pieces->GetComponentsInChildren<hw::Rigidbody>().size(), 3u);
    yard.world.Steps(60 * 1 + 2);
    EXPECT_TRUE(pieces->GetComponentsInChildren<hw::Rigidbody>().empty());
    EXPECT_TRUE(pieces->GetComponentsInChildren<hw::Collider>().empty());
    const hw::Vector3 resting = pieces->transform().GetChild(0).position();
    yard.world.Steps(60);
    EXPECT_EQ(pieces->transform().GetChild(0).position(), resting);
    EXPECT_TRUE(heap);
    yard.world.Steps(62);  // 5 s after the break
    EXPECT_FALSE(heap);
}

TEST(DestructibleTest, ADropOnTheFloorBreaksItFromHighUpButNotFromLow) {
    // Half the 0.5 m box is added, so height is the gap under the crate. With gravity near 9.8, a
    // 3 m fall lands at about 7.7 m/s, over the 5.5 limit, and 0.6 m at about 3.4 m/s, under it.
    for (auto [height, breaks] : {std::pair{3.0f, true}, {0.6f, false}}) {
        Yard yard;
        hw::Ref<hw::GameObject> crate = yard.AddCrate({0, height + 0.25f, 0}).go;
        yard.world.Steps(120);
        EXPECT_EQ(!crate, breaks) << height;
        EXPECT_EQ(yard.Pieces() != nullptr, breaks) << height;
    }
}

TEST(DestructibleTest, StaticPickupableLosesItsMarker) {
    hw::World world{hw::test::PhysicsOptions()};
    for (bool isStatic : {true, false}) {
        hw::GameObject& go = world.CreateGameObject("Vase");
        go.SetStatic(isStatic);
        go.AddComponent<Pickupable>();
        // The marker is looked for after two frames, which gives its removal time to take effect.
        world.Steps(2);
        EXPECT_EQ(go.GetComponent<Pickupable>() == nullptr, isStatic);
    }
}

}  // namespace
}  // namespace ward
