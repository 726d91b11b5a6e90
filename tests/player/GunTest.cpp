/*
 * Fires the rig's gun in a zombie level and checks ammunition, cooldown, sounds and which enemies
 * a shot wakes. The fixture edits the level's text before loading, then gives the gun a label and
 * a muzzle flash from the scene. Tests shoot either directly, to meet the cooldown, or through a
 * helper that waits it out first, and read the results from the label, the audio source's
 * one-shots and the enemies' `wait` flags.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/Enemy.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextLabel.h"
#include "player/Gun.h"
#include "support/ZombieLevel.h"

namespace ward {
namespace {

constexpr const char* kGun = "Player/Body/UpperBody/RightArm/RightHand/Gun";

// The rig's gun holding 5 rounds in the scene, with a label and a muzzle flash of the scene's own,
// and zombies far from the player unless a test moves them.
struct Pistol : test::SceneWorld {
    explicit Pistol(const std::string& zombies = "", const test::Configure& mode = {}) {
        const std::string extras = R"(,
            { "name": "AmmoLabel", "components": [ { "type": "TextLabel" } ] },
            { "name": "Flash", "components": [ { "type": "ParticleEffect", "duration": 5 } ] })";
        std::string level = test::ZombieLevel(zombies);
        const std::string rig = R"("prefab": "PlayerRig",)";
        // The override is placed right behind the prefab entry. If the level no longer contained
        // that exact text, find would return npos and replace would throw.
        level.replace(level.find(rig), rig.size(),
                      rig + R"( "overrides": { "Body/UpperBody/RightArm/RightHand/Gun":
                                  { "Gun": { "_Ammo": 5 } } },)");
        // The extras go in front of the Objects entry instead of behind an element, so the leading
        // comma is cut off and one is added at the end.
        level.insert(level.find(R"({ "name": "Objects")"), extras.substr(1) + ",\n");
        Load(level, mode);
        // Both pointers are set before the first step, so the gun already has them when it first
        // runs.
        gun()._AmmoText = &Get<hw::TextLabel>("AmmoLabel");
        gun()._MuzzleFlash = &Get<hw::ParticleEffect>("Flash");
        world.Step();
    }
    Gun& gun() { return Get<Gun>(kGun); }
    std::string label() { return Get<hw::TextLabel>("AmmoLabel").text; }
    hw::AudioSource& audio() { return Get<hw::AudioSource>(kGun); }
    std::string lastSound() { return audio().oneShots().back().clip->name(); }
    // Shoots once the last shot has cooled down.
    bool ShootReady(Enemy* target = nullptr) {
        // The cooldown is over at most 0.21 + 2 / 60 = 0.243 s after a shot, so 0.25 s is enough.
        Run(0.25);
        return gun().Shoot(target);
    }
};

TEST(Gun, MagazineRefillsFromTheReserveUntilTheDryClick) {
    Pistol p;
    Gun& g = p.gun();
    // The label reads magazine, then reserve. A magazine holds 8, so 20 rounds show as 8/12.
    g.SetAmmo(20);
    EXPECT_EQ(p.label(), "8/12");
    struct Step {
        int shots;
        const char* label;
    };
    // The shot that empties the magazine refills it at once: after 8 shots 8 of the 12 reserve
    // rounds move up, leaving 8/4, and after 8 more the last 4 do, giving 4/0.
    for (const Step& s : {Step{8, "8/4"}, Step{8, "4/0"}, Step{4, "0/0"}}) {
        for (int i = 0; i < s.shots; ++i) ASSERT_TRUE(p.ShootReady()) << s.label << " " << i;
        EXPECT_EQ(p.label(), s.label);
    }
    EXPECT_FALSE(p.ShootReady());
    EXPECT_EQ(p.lastSound(), "gun_empty");
    EXPECT_EQ(g.GetAmmo(), 0);
    // Rounds added to an empty gun go straight into the magazine, without a separate reload call.
    g.AddAmmo(5);
    EXPECT_EQ(p.label(), "5/0");
    EXPECT_EQ(p.lastSound(), "gun_reload");
}

TEST(Gun, CoolsDownForTwentyOneHundredthsWithTheFlashForSixteen) {
    Pistol p;
    Gun& g = p.gun();
    hw::ParticleEffect& flash = p.Get<hw::ParticleEffect>("Flash");
    g.SetAmmo(10);
    ASSERT_TRUE(g.Shoot(nullptr));
    EXPECT_TRUE(flash.isPlaying());
    const double shot = p.world.time().time();
    double flashOff = -1;
    while (g._GunCooldown) {
        EXPECT_FALSE(g.Shoot(nullptr));
        EXPECT_EQ(g.GetAmmo(), 9);  // a refused shot changes nothing
        p.world.Step();
        // The scene's effect lasts 5 s by itself, so an end near 0.16 s shows that the gun stops
        // it.
        if (flashOff < 0 && !flash.isPlaying()) flashOff = p.world.time().time() - shot;
    }
    const double ready = p.world.time().time() - shot;
    // The tiny allowance is for rounding in the summed frame times; the upper bounds allow for the
    // change being noticed on a later frame.
    EXPECT_GE(flashOff, 0.16 - 1e-9);
    EXPECT_LT(flashOff, 0.16 + 1.0 / 60);
    EXPECT_GE(ready, 0.21 - 1e-9);
    EXPECT_LT(ready, 0.21 + 2.0 / 60);
    EXPECT_TRUE(g.Shoot(nullptr));
}

TEST(Gun, NoShotSoundTwiceInARowAndTheFirstIsNeverTheFirstClip) {
    Pistol p;
    p.gun().SetAmmo(40);
    // Starting from the first clip's name makes the very first comparison check that this clip
    // does not open the series.
    std::string last = "gunshot_1";
    std::set<std::string> heard;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(p.ShootReady());
        const std::string now = p.lastSound();
        EXPECT_NE(now, last) << "shot " << i;
        heard.insert(now);
        last = now;
    }
    // 40 rounds mean refills at shots 8, 16 and 24, and the exact set shows that the last sound
    // after those is still a gunshot.
    EXPECT_EQ(heard, (std::set<std::string>{"gunshot_1", "gunshot_2", "gunshot_3"}));
}

TEST(Gun, AShotWakesOtherEnemiesWithinEighteenMetres) {
    Pistol p(test::Zombie("Near", "[0, 0, 40]") + "," + test::Zombie("Far", "[0, 0, 40]") + "," +
             test::Zombie("Target", "[0, 0, 40]") + "," +
             R"({ "name": "Asleep", "active": false, "children": [ )" +
             test::Zombie("Zombie", "[0, 0, 40]") + "] }");
    const hw::Vector3 gunAt = p.Object(kGun).transform().position();
    // Level with the gun, so the distance is the one along the floor.
    auto place = [&](const std::string& path, float metres) {
        p.Object(path).transform().SetPosition(gunAt + hw::Vector3(metres, 0, 0));
    };
    place("Objects/Near", 18);
    place("Objects/Far", 18.5f);
    place("Objects/Target", 12);
    // Switched on after the fixture's first step, so the zombie is active and within 18 m at the
    // shot, yet still not woken.
    p.Object("Objects").transform().Find("Asleep")->gameObject().SetActive(true);
    place("Objects/Asleep/Zombie", 10);
    // One step lets the new positions and the newly active zombie take effect before the shot.
    p.world.Step();
    Enemy& target = p.Get<Enemy>("Objects/Target");
    p.gun().SetAmmo(1);
    ASSERT_TRUE(p.gun().Shoot(&target));
    EXPECT_FALSE(p.Get<Enemy>("Objects/Near").wait);
    EXPECT_TRUE(p.Get<Enemy>("Objects/Far").wait);
    EXPECT_TRUE(target.wait);  // the interaction controller hits it; the gun does not wake it
    EXPECT_TRUE(p.Get<Enemy>("Objects/Asleep/Zombie").wait);  // not there when the gun started
}

struct CarryCase {
    const char* name;
    // Zero leaves the scene's own 5 rounds in place; another count replaces them and is split like
    // any other, 20 into 8/12.
    int carried;  // the settings' count from the last level
    const char* label;
};

class GunCarry : public testing::TestWithParam<CarryCase> {};

TEST_P(GunCarry, TheCountFromTheLastLevelReplacesTheScenesMagazine) {
    const CarryCase& c = GetParam();
    const int carried = c.carried;
    Pistol p("", [carried](Settings& s) { s._Ammunition = carried; });
    // The label is refreshed explicitly, so the check sees the gun's present count.
    p.gun().UpdateAmmoText();
    EXPECT_EQ(p.label(), c.label);
}

INSTANTIATE_TEST_SUITE_P(Counts, GunCarry,
                         testing::Values(CarryCase{"None", 0, "5/0"}, CarryCase{"Three", 3, "3/0"},
                                         CarryCase{"Twenty", 20, "8/12"}),
                         test::CaseName());

}  // namespace
}  // namespace ward
